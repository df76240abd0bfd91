import { mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import puppeteer, { type Page } from "puppeteer-core";

import type { Child, Environment } from "./child";
import { createHome, type Home } from "./home";
import { startKeyring } from "./keyring";
import { freePort } from "./ports";
import { waitFor } from "./wait";

export const programPath = resolve(process.env.KORVALUNE_BINARY ?? "build/release/korvalune");
export const pageOrigin = "app://korvalune";

interface BridgedWindow {
  __bridge: {
    invoke(name: string, args: object): Promise<unknown>;
    listen(event: string, handler: (payload: unknown) => void): () => void;
  };
  __heard?: unknown[][];
}

export interface AppOptions {
  /** An existing home, to start the program again on its data. By default, a new one for the current test. */
  home?: Home;
  args?: string[];
  env?: Environment;
  /** Starts a real keyring in the home first. Without one the program has no keychain. */
  keyring?: boolean;
  binary?: string;
  /** The window's size, as the program remembers it from its last run. */
  window?: WindowSize;
}

export type WindowSize = readonly [width: number, height: number];

/** The least size of the window, and a common laptop's. */
export const windowSizes: WindowSize[] = [
  [1280, 720],
  [1440, 900],
];

/** The real program, running, with its page under remote control. It ends with its home at the latest. */
export class App {
  /** What the page has reported as errors since it was attached: console lines and uncaught exceptions. */
  readonly consoleErrors: string[] = [];

  constructor(
    readonly home: Home,
    readonly process: Child,
    readonly page: Page,
    readonly mcpPort: number,
  ) {
    page.on("pageerror", (error) => this.consoleErrors.push(String(error)));
    page.on("console", (message) => {
      if (message.type() === "error") this.consoleErrors.push(message.text());
    });
  }

  /** Calls a command as the page does. A refusal becomes an Error whose message is exactly the error text. */
  async invoke<Answer = unknown>(name: string, args: object = {}): Promise<Answer> {
    const outcome = await this.page.evaluate(
      (name, args) =>
        (window as unknown as BridgedWindow).__bridge.invoke(name, args).then(
          (answer) => ({ answer }),
          (error: string) => ({ error }),
        ),
      name,
      args,
    );
    if ("error" in outcome) throw new Error(outcome.error);
    return outcome.answer as Answer;
  }

  /** Starts recording an event, until the page is reloaded. The result reads the payloads heard so far. */
  async listen<Payload = unknown>(event: string): Promise<() => Promise<Payload[]>> {
    const index = await this.page.evaluate(async (event) => {
      const own = window as unknown as BridgedWindow;
      const payloads: unknown[] = [];
      own.__bridge.listen(event, (payload) => payloads.push(payload));
      // Calls arrive in order: once this one is answered, the shell knows of the listener.
      await own.__bridge.invoke("plugin:app|version", {});
      return (own.__heard ??= []).push(payloads) - 1;
    }, event);
    return () =>
      this.page.evaluate(
        (index) => (window as unknown as BridgedWindow).__heard?.[index] as Payload[],
        index,
      );
  }

  /** Hands each payload of an event over at once, so that what was heard outlives the program. */
  async relay<Payload>(event: string, handler: (payload: Payload) => void): Promise<void> {
    await this.page.exposeFunction(`relay ${event}`, handler);
    await this.page.evaluate(async (event) => {
      const own = window as unknown as BridgedWindow;
      own.__bridge.listen(event, Reflect.get(window, `relay ${event}`));
      await own.__bridge.invoke("plugin:app|version", {});
    }, event);
  }

  /** Loads the page afresh at a route such as "/settings". */
  async goto(route: string): Promise<void> {
    await this.page.goto(pageOrigin + route);
  }

  /** Quits as the page does, and returns the exit status. */
  quit(): Promise<number | string> {
    // The program may be gone before it answers.
    this.invoke("quit_app").catch(() => {});
    return this.process.exited;
  }

  /** Ends the program with SIGKILL. */
  async kill(): Promise<void> {
    await this.process.kill();
  }
}

/** Takes control of the page of a program that runs with QTWEBENGINE_REMOTE_DEBUGGING, once it has loaded. */
export async function attach(program: Child): Promise<Page> {
  const address = () => /DevTools listening on (\S+)/.exec(program.stderr)?.[1];
  await waitFor("the program's web view", () => address() ?? !program.running);
  if (!program.running) throw new Error(`The program ended with ${await program.exited}:\n${program.stderr}`);

  const browser = await puppeteer.connect({ browserWSEndpoint: address(), defaultViewport: null });
  const target = await browser.waitForTarget((each) => each.url().startsWith(pageOrigin), {
    timeout: 90_000,
  });
  const page = await target.asPage();
  page.setDefaultTimeout(90_000);
  await page.waitForFunction(() => "__bridge" in window && document.readyState === "complete", {
    polling: 25,
  });
  return page;
}

/** Starts the program and waits until it runs and its page has loaded. */
export async function startApp(options: AppOptions = {}): Promise<App> {
  const home = options.home ?? createHome();
  if (options.keyring) await startKeyring(home);
  if (options.window) {
    const [width, height] = options.window;
    mkdirSync(home.configDir, { recursive: true });
    const state = { x: 0, y: 0, width, height, maximized: false };
    writeFileSync(join(home.configDir, ".window-state.json"), JSON.stringify(state));
  }
  const env = {
    KORVALUNE_MCP_PORT: String(await freePort()),
    QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${await freePort()}`,
    ...options.env,
  };
  const program = home.spawn(options.binary ?? programPath, options.args ?? [], env);
  const app = new App(home, program, await attach(program), Number(env.KORVALUNE_MCP_PORT));
  // The page loads during start-up, whose end a command has to wait for.
  await app.invoke("get_close_action");
  return app;
}

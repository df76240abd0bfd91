import type { ElementHandle, KeyInput, Page } from "puppeteer-core";
import { expect } from "vitest";

/** Runs in the page: the first enabled control of that name, within the uppermost dialog when one is open. */
function findControl(name: string): Element | undefined {
  const scope = [...document.querySelectorAll('[aria-modal="true"]')].at(-1) ?? document;
  const controls = scope.querySelectorAll<HTMLInputElement>(
    ":is(a, button, input, select, textarea, summary):not(:disabled)",
  );
  return [...controls].find((control) => {
    const texts = [control.innerText, ...[...(control.labels ?? [])].map((label) => label.innerText)];
    const names = [
      control.getAttribute("aria-label"),
      control.title,
      ...texts.map((text) => text.trim().split("\n")[0]),
    ];
    return names.includes(name) && control.getClientRects().length > 0;
  });
}

/** Works the page with mouse and keys. A control is named by its label, its tooltip or the first line of its text. */
export class User {
  constructor(private readonly page: Page) {}

  async control(name: string): Promise<ElementHandle<HTMLInputElement>> {
    const found = await this.page.waitForFunction(findControl, { polling: 25 }, name).catch((cause) => {
      throw new Error(`No enabled control is named "${name}"`, { cause });
    });
    return found as ElementHandle<HTMLInputElement>;
  }

  /** Clicks each control in turn, once it has come to rest and nothing covers it. */
  async click(...names: string[]): Promise<void> {
    for (const name of names) {
      const control = await this.control(name);
      await this.page.waitForFunction(
        (control) => {
          control.scrollIntoView({ block: "center" });
          const { x, y, width, height } = control.getBoundingClientRect();
          const moving = document
            .getAnimations()
            .some(
              ({ playState, effect }) =>
                playState === "running" && (effect as KeyframeEffect).target?.contains(control),
            );
          return !moving && control.contains(document.elementFromPoint(x + width / 2, y + height / 2));
        },
        { polling: 25 },
        control,
      );
      await control.click();
    }
  }

  /** Presses keys and chords such as "Control+k". */
  async press(...chords: string[]): Promise<void> {
    for (const chord of chords) {
      const keys = chord.split("+") as KeyInput[];
      for (const key of keys) await this.page.keyboard.down(key);
      for (const key of keys.reverse()) await this.page.keyboard.up(key);
    }
  }

  async type(text: string): Promise<void> {
    await this.page.keyboard.type(text);
  }

  /** Replaces what a field holds. */
  async fill(name: string, text: string): Promise<void> {
    await this.click(name);
    await this.press("Control+a", "Backspace");
    await this.type(text);
  }

  /** Chooses from a drop-down by the option's value. */
  async choose(name: string, value: string): Promise<void> {
    expect(await (await this.control(name)).select(value)).toEqual([value]);
  }

  async valueOf(name: string): Promise<string> {
    return (await this.control(name)).evaluate((control) => control.value);
  }

  /** Everything that can be read, with each run of white space as one space. */
  text(): Promise<string> {
    return this.page.evaluate(() => document.body.innerText.replace(/\s+/g, " "));
  }

  async sees(text: string | RegExp): Promise<void> {
    await expect.poll(() => this.text()).toMatch(text);
  }

  async seesNo(text: string | RegExp): Promise<void> {
    await expect.poll(() => this.text()).not.toMatch(text);
  }

  /** What the clipboard holds, found by pasting it, since the page may not read it. */
  async clipboard(): Promise<string> {
    const field = await this.page.evaluateHandle(() =>
      document.body.appendChild(document.createElement("textarea")),
    );
    await field.focus();
    await this.press("Control+v");
    await this.page.waitForFunction((field) => field.value, { polling: 25 }, field);
    return field.evaluate((field) => {
      field.remove();
      return field.value;
    });
  }
}

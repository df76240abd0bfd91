import { spawn, type ChildProcessWithoutNullStreams } from "node:child_process";

export type Environment = Record<string, string | undefined>;

/** A process that a test started, with what it has printed so far. */
export class Child {
  stdout = "";
  stderr = "";
  running = true;
  /** The exit status, or the name of the signal that ended the process. */
  readonly exited: Promise<number | string>;
  private readonly process: ChildProcessWithoutNullStreams;

  constructor(program: string, args: string[], env: Environment, input = "") {
    this.process = spawn(program, args, { env });
    this.process.stdout.setEncoding("utf8").on("data", (text: string) => (this.stdout += text));
    this.process.stderr.setEncoding("utf8").on("data", (text: string) => (this.stderr += text));
    // A process may end without reading its input.
    this.process.stdin.on("error", () => {}).end(input);
    this.exited = new Promise<number | string>((resolve) => {
      this.process.once("exit", (status, signal) => resolve(status ?? String(signal)));
      this.process.once("error", (error) => resolve(error.message));
    }).finally(() => (this.running = false));
  }

  get pid(): number {
    if (this.process.pid === undefined) throw new Error(`${this.process.spawnfile} did not start`);
    return this.process.pid;
  }

  /** Sends the signal, unless the process has ended, and waits for its end. */
  kill(signal: NodeJS.Signals = "SIGKILL"): Promise<number | string> {
    this.process.kill(signal);
    return this.exited;
  }
}

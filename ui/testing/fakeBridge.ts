import { act } from "@testing-library/react";
import type { Commands, Events } from "../api";

type Answers = {
  [Name in keyof Commands]?: (
    ...args: Parameters<Commands[Name]>
  ) => ReturnType<Commands[Name]> | Promise<ReturnType<Commands[Name]>>;
};

/** Stands in for the shell in a unit test. A command without an answer is refused, as the shell refuses it. */
export function installFakeBridge(answers: Answers = {}) {
  const calls: { name: string; args: object }[] = [];
  const events = new EventTarget();

  window.__bridge = {
    urls: { tiles: "http://127.0.0.1/tiles.pmtiles", site: null },
    async invoke(name, args) {
      calls.push({ name, args: JSON.parse(JSON.stringify(args)) });
      const answer = answers[name as keyof Answers] as ((args: object) => unknown) | undefined;
      return answer ? answer(args) : Promise.reject(`Command ${name} not found`);
    },
    listen(event, handler) {
      const deliver = (delivery: Event) => handler((delivery as CustomEvent).detail);
      events.addEventListener(event, deliver);
      return () => events.removeEventListener(event, deliver);
    },
  };

  return {
    calls,
    /** The argument objects that a command has been invoked with, oldest first. */
    argumentsOf: (name: keyof Commands) =>
      calls.filter((call) => call.name === name).map((call) => call.args),
    emit: async <Name extends keyof Events>(event: Name, payload: Events[Name]) =>
      act(async () => void events.dispatchEvent(new CustomEvent(event, { detail: payload }))),
  };
}

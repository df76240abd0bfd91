#!/usr/bin/env node
// Finds every program that the scripts, tests, benchmarks and fuzz targets start, and fails for each one that a
// fresh Debian 12 would lack after scripts/setup --checks: one that no package of scripts/packages.txt brings
// (with what those packages depend on), that is not always there (Essential or of Priority "required", as in the
// smallest installation), and that is not Node.js, npm, or one of the development dependencies' commands.
//
// Where a program is named is read from the code: the commands of shell scripts and of package.json's scripts,
// the calls of node:child_process in TypeScript and JavaScript (through the project's own functions that hand a
// program on), ChildProcess::start, run_filter and the like in C++, scripts given to `sh -c`, and the tools of
// CMakePresets.json. A program that the code names in a way that cannot be read without running it fails too,
// with where it stands, unless it is listed below as one of the project's own.
//
//     scripts/programs/check.mjs [--list]
import { execFileSync } from "node:child_process";
import { existsSync, readdirSync, readFileSync, realpathSync, readlinkSync, lstatSync } from "node:fs";
import { dirname, join, resolve, isAbsolute, relative } from "node:path";
import { fileURLToPath } from "node:url";

import { literal, parseShell } from "./shell.mjs";
import { typescriptStarts } from "./typescript.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const folders = ["scripts", "tests", "bench", "fuzz", ".ci"];

/** Programs named in a way that the check cannot follow, each of which is known to be one of the project's own. */
const ownByExpression = new Map([
  // The core's tests start themselves again inside tests/support/isolate.
  ["tests/support/main.cpp:script.c_str()", "tests/support/isolate"],
]);

/** Programs that a test starts to see the start fail. */
const absentOnPurpose = new Map([["/no/such/program", "tests/base/system_test.cpp"]]);

/** Functions of the program that answer a program to start, by the name that they look for. */
const programFinders = new Map([["choose_chrome", "chromium"]]);

const builtins = new Set(
  (
    "alias bg bind break builtin caller cd command compgen complete continue declare dirs disown echo enable " +
    "eval exec exit export false fc fg getopts hash help history jobs kill let local logout mapfile popd " +
    "printf pushd pwd read readarray readonly return set shift shopt source suspend test times trap true " +
    "type typeset ulimit umask unalias unset wait . : ["
  ).split(" "),
);
/** Programs that run the command that follows their own options. */
const runners = {
  env: { valued: ["-u", "-C", "-S"], skipAssignments: true },
  sudo: { valued: ["-u", "-g", "-h", "-p", "-C", "-D"] },
  xargs: { valued: ["-I", "-P", "-n", "-L", "-s", "-d", "-E", "-a"] },
  timeout: { valued: ["-s", "-k"], positional: 1 },
  nice: { valued: ["-n"] },
  ionice: { valued: ["-c", "-n", "-p"] },
  unshare: { valued: [] },
  setsid: { valued: [] },
  nohup: { valued: [] },
  stdbuf: { valued: [] },
};
const shells = new Set(["sh", "bash", "dash"]);

const git = (...args) => execFileSync("git", args, { cwd: root, encoding: "utf8" });
const tracked = git("ls-files", "-z", "--cached", "--others", "--exclude-standard", "--", ...folders)
  .split("\0")
  .filter(Boolean)
  .filter((file) => existsSync(join(root, file)));
const trackedSet = new Set(tracked);

// --- What the sources start ---------------------------------------------------------------------------------

const starts = [];

/** Shell scripts: those that a wrapper hands "$@" to, and the commands of each. */
function shellStarts() {
  const scripts = tracked.filter((file) => /^#!\/(usr\/)?bin\/(env )?(ba)?sh\b/.test(head(file)));
  // Which of the scripts run their arguments as a command, from which argument on.
  const scriptWrappers = new Map();
  const parsed = new Map(scripts.map((file) => [file, parseShell(readFileSync(join(root, file), "utf8"))]));
  const packageScripts = Object.entries(JSON.parse(readFileSync(join(root, "package.json"), "utf8")).scripts);

  for (let pass = 0; pass < 5; pass++) {
    starts.length = 0;
    for (const [file, script] of parsed) {
      const wrappers = new Map();
      // Functions that hand their arguments on can use one another, so settle them first.
      for (let round = 0; round < 5; round++) {
        for (const command of script.commands) {
          shellCommand(command.words, { file, script, wrappers, scriptWrappers, command, record: () => {} });
        }
      }
      for (const command of script.commands) {
        shellCommand(command.words, {
          file,
          script,
          wrappers,
          scriptWrappers,
          command,
          record: (value) => starts.push({ ...value, where: `${file}:${command.line}` }),
        });
      }
      if (wrappers.has(undefined)) scriptWrappers.set(file, wrappers.get(undefined));
    }
    for (const [name, text] of packageScripts) {
      const script = parseShell(text);
      for (const command of script.commands) {
        shellCommand(command.words, {
          file: "package.json",
          script,
          wrappers: new Map(),
          scriptWrappers,
          command,
          record: (value) => starts.push({ ...value, where: `package.json: script "${name}"` }),
        });
      }
    }
  }
}

function head(file) {
  try {
    return readFileSync(join(root, file), "utf8").slice(0, 64);
  } catch {
    return "";
  }
}

/** Follows one command's words to the programs that it starts. */
function shellCommand(words, context) {
  const { script, wrappers, scriptWrappers, command, record } = context;
  if (words.length === 0) return;
  const [word, ...rest] = words;

  // A positional parameter as the command: the enclosing function, or script, runs its arguments.
  const positional = /^"?\$\{?(@|[1-9])(:([0-9]+))?\}?"?$/.exec(word);
  if (positional) {
    const from = positional[1] === "@" ? Number(positional[3] ?? 1) - 1 : Number(positional[1]) - 1;
    wrappers.set(command.inFunction, from);
    return;
  }
  if (/^"?\$\{?0\}?"?$/.test(word)) return record({ own: context.file });

  const variable = /^"?\$\{?([A-Za-z_][A-Za-z0-9_]*)\}?"?$/.exec(word);
  if (variable) {
    const values = script.assignments.get(variable[1]);
    if (!values?.length) return record({ unknown: word });
    for (const value of values) shellCommand([value, ...rest], context);
    return;
  }

  const name = literal(word);
  if (name === undefined || name === "") {
    // A path in the repository whose last part is chosen: one of the project's own files.
    const folder = /^"?((?:[\w.-]+\/)+)/.exec(word)?.[1];
    if (
      folder &&
      !word.startsWith("/") &&
      existsSync(join(root, folder.startsWith("build/") ? "" : folder))
    ) {
      return record({ own: folder });
    }
    return record({ unknown: word });
  }
  if (script.functions.has(name)) {
    if (wrappers.has(name)) shellCommand(rest.slice(wrappers.get(name)), context);
    return;
  }
  if (name === "command" && /^-[vV]$/.test(rest[0] ?? "")) {
    for (const looked of rest.slice(1)) record({ optional: literal(looked) ?? looked });
    return;
  }
  if (["exec", "command", "builtin", "time"].includes(name)) {
    return shellCommand(
      rest.filter((_, index) => index > 0 || !rest[0].startsWith("-")),
      context,
    );
  }
  if (builtins.has(name)) return;

  if (name.includes("/")) {
    const path = isAbsolute(name) ? name : relative(root, resolve(root, name));
    record(isAbsolute(name) ? { name } : { own: path });
    if (scriptWrappers.has(path)) shellCommand(rest.slice(scriptWrappers.get(path)), context);
    return;
  }

  record({ name });
  const runner = runners[name];
  if (runner) {
    let index = 0;
    let positionals = runner.positional ?? 0;
    while (index < rest.length) {
      const argument = literal(rest[index]) ?? "";
      if (runner.valued.includes(argument)) index += 2;
      else if (argument.startsWith("-")) index++;
      else if (runner.skipAssignments && /^[A-Za-z_][A-Za-z0-9_]*=/.test(argument)) index++;
      else if (positionals > 0) {
        positionals--;
        index++;
      } else break;
    }
    return shellCommand(rest.slice(index), context);
  }
  if (shells.has(name)) {
    const flag = rest.findIndex((argument) => /^-[a-z]*c$/.test(literal(argument) ?? ""));
    if (flag >= 0) {
      const text = literal(rest[flag + 1] ?? "");
      if (text === undefined) return record({ unknown: rest[flag + 1] });
      const inner = parseShell(text);
      const merged = { ...script, commands: inner.commands };
      for (const nested of inner.commands)
        shellCommand(nested.words, { ...context, script: merged, command: nested });
    }
    return;
  }
  if (name === "npx" || (name === "npm" && ["exec", "x"].includes(rest[0]))) {
    const tool = rest
      .slice(name === "npm" ? 1 : 0)
      .map((argument) => literal(argument))
      .find((a) => a && !a.startsWith("-"));
    if (tool) record({ npm: tool });
  }
}

/** Shell text handed to a shell by other code. */
function recordShellText(text, where) {
  const script = parseShell(text);
  for (const command of script.commands) {
    shellCommand(command.words, {
      file: where.split(":")[0],
      script,
      wrappers: new Map(),
      scriptWrappers: new Map(),
      command,
      record: (value) => starts.push({ ...value, where }),
    });
  }
}

/** C++: ChildProcess::start, run_filter and the C library's ways to start a program. */
function cppStarts() {
  const sites =
    /\b(ChildProcess::start|run_filter|execv|execvp|execl|execlp|posix_spawnp?|std::system|popen)\s*\(/g;
  for (const file of tracked.filter((name) => /\.(cpp|h)$/.test(name))) {
    const text = readFileSync(join(root, file), "utf8");
    for (const site of text.matchAll(sites)) {
      const open = site.index + site[0].length;
      const args = splitTopLevel(balancedText(text, open - 1));
      const line = text.slice(0, site.index).split("\n").length;
      const where = `${file}:${line}`;
      const launch = launchOf(text, args[site[1].startsWith("posix_spawn") ? 1 : 0] ?? "", site.index);
      // A text handed to a shell is a script; a program given as a text is a name or a path.
      const scripts = (expression) => {
        for (const value of cppValue(text, expression, site.index)) {
          if (value.text !== undefined) recordShellText(value.text, where);
          else starts.push({ ...value, where });
        }
      };
      if (["std::system", "popen"].includes(site[1])) {
        scripts(launch.program);
        continue;
      }
      for (const value of cppValue(text, launch.program, site.index)) {
        const program = value.text === undefined ? value : named(value.text);
        starts.push({ ...program, where });
        if (shells.has((program.name ?? "").split("/").pop()) && launch.arguments) {
          const items = splitTopLevel(launch.arguments.replace(/^\{|\}$/g, ""));
          const flag = items.findIndex((item) => /^"-[a-z]*c"$/.test(item.trim()));
          if (flag >= 0) scripts(items[flag + 1] ?? "");
        }
      }
    }
  }
}

const named = (text) => (text.includes("/") && !isAbsolute(text) ? { own: text } : { name: text });

/** The text between a parenthesis or brace at `open` and the one that closes it. */
function balancedText(text, open) {
  const closing = { "(": ")", "{": "}" };
  const stack = [];
  for (let i = open; i < text.length; i++) {
    const c = text[i];
    if (c === '"' || c === "'") {
      if (c === '"' && text[i - 1] === "R") {
        const delimiter = /^R"([^(]*)\(/.exec(text.slice(i - 1))[1];
        i = text.indexOf(`)${delimiter}"`, i) + delimiter.length + 1;
      } else {
        for (i++; text[i] !== c; i++) if (text[i] === "\\") i++;
      }
    } else if (closing[c]) stack.push(closing[c]);
    else if (c === ")" || c === "}") {
      stack.pop();
      if (stack.length === 0) return text.slice(open + 1, i);
    }
  }
  return text.slice(open + 1);
}

function splitTopLevel(text) {
  const items = [];
  let depth = 0;
  let start = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === '"') {
      if (text[i - 1] === "R") {
        const delimiter = /^R"([^(]*)\(/.exec(text.slice(i - 1))[1];
        i = text.indexOf(`)${delimiter}"`, i) + delimiter.length + 1;
      } else for (i++; text[i] !== '"'; i++) if (text[i] === "\\") i++;
    } else if ("({[".includes(c)) depth++;
    else if (")}]".includes(c)) depth--;
    else if (c === "," && depth === 0) {
      items.push(text.slice(start, i).trim());
      start = i + 1;
    }
  }
  if (text.slice(start).trim()) items.push(text.slice(start).trim());
  return items;
}

/** A launch's program and arguments, from a braced command or the variable that holds one. */
function launchOf(text, expression, before) {
  let braced = expression.trim();
  if (!braced.startsWith("{")) {
    const declared = declarationIn(text, braced, before);
    if (!declared?.startsWith("{")) return { program: braced };
    braced = declared;
  }
  const items = splitTopLevel(braced.slice(1, -1));
  const designated = (field) =>
    items.find((item) => item.startsWith(`.${field}`))?.replace(/^\.\w+\s*=\s*/, "");
  return {
    program: designated("program") ?? items[0] ?? "",
    arguments: designated("arguments") ?? items[1],
  };
}

/** What a name is declared as in a file, closest before `before`: `NAME = VALUE` or `Type NAME{VALUE}`. */
function declarationIn(text, name, before) {
  if (!/^\w+$/.test(name)) return undefined;
  const declarations = [...text.slice(0, before).matchAll(new RegExp(`\\b${name}\\s*(=\\s*|(?=\\{))`, "g"))];
  const last = declarations.at(-1);
  if (!last) return undefined;
  const start = last.index + last[0].length;
  if (text[start] === "{") return `{${balancedText(text, start)}}`;
  const end = (() => {
    for (let i = start, depth = 0; i < text.length; i++) {
      if (text[i] === '"' && text[i - 1] === "R") {
        const delimiter = /^R"([^(]*)\(/.exec(text.slice(i - 1))[1];
        i = text.indexOf(`)${delimiter}"`, i) + delimiter.length + 1;
      } else if (text[i] === '"')
        for (i++; text[i] !== '"'; i++)
          if (text[i] === "\\") i++;
          else if ("({[".includes(text[i])) depth++;
          else if (")}]".includes(text[i])) depth--;
      if (depth === 0 && text[i] === ";") return i;
    }
    return text.length;
  })();
  return text.slice(start, end).trim();
}

/** What a C++ expression names. */
function cppValue(text, expression, at, seen = 0) {
  const value = expression.trim();
  const file = tracked.find((name) => readFileSync(join(root, name), "utf8") === text);
  const own = ownByExpression.get(`${file}:${value}`);
  if (own) return [{ own }];
  if (seen > 5) return [{ unknown: value }];
  let match;
  if ((match = /^R"([^(]*)\(([\s\S]*)\)\1"$/.exec(value))) return [{ text: match[2] }];
  if ((match = /^"((?:[^"\\]|\\.)*)"$/.exec(value))) return [{ text: JSON.parse(`"${match[1]}"`) }];
  if ((match = /^(?:must|std::string|fs::path)\(([\s\S]*)\)$/.exec(value)))
    return cppValue(text, match[1], at, seen + 1);
  if ((match = /^find_on_path\(([\s\S]*?)\)(\.value\(\))?$/.exec(value)))
    return cppValue(text, match[1], at, seen + 1);
  if ((match = /^(\w+)\(/.exec(value)) && programFinders.has(match[1]))
    return [{ name: programFinders.get(match[1]) }];
  if (/^\w+$/.test(value)) {
    // A parameter of the enclosing function: what its callers in this file pass.
    const signature = [...text.slice(0, at).matchAll(/\b(\w+)\(([^()]*)\)\s*(const\s*)?\{/g)].at(-1);
    const parameters = signature ? splitTopLevel(signature[2]) : [];
    const index = parameters.findIndex((parameter) =>
      new RegExp(`\\b${value}$`).test(parameter.replace(/\s*=.*$/, "")),
    );
    if (index >= 0) {
      const calls = [...text.matchAll(new RegExp(`\\b${signature[1]}\\(`, "g"))].filter(
        (call) => call.index !== signature.index,
      );
      if (calls.length === 0) return [{ unknown: value }];
      return calls.flatMap((call) => {
        const args = splitTopLevel(balancedText(text, call.index + call[0].length - 1));
        return cppValue(text, args[index] ?? "", call.index, seen + 1);
      });
    }
    const declared = declarationIn(text, value, at);
    if (declared !== undefined)
      return cppValue(text, declared.replace(/^\{([\s\S]*)\}$/, "$1"), at, seen + 1);
  }
  return [{ unknown: value }];
}

/** The tools that the build's presets name: the generator's program and the compilers. */
function presetStarts() {
  const presets = JSON.parse(readFileSync(join(root, "CMakePresets.json"), "utf8")).configurePresets;
  const generators = { Ninja: "ninja", "Unix Makefiles": "make" };
  for (const preset of presets) {
    const where = `CMakePresets.json: preset "${preset.name}"`;
    if (preset.generator) starts.push({ name: generators[preset.generator] ?? preset.generator, where });
    for (const variable of ["CMAKE_CXX_COMPILER", "CMAKE_C_COMPILER"]) {
      const compiler = preset.cacheVariables?.[variable];
      if (compiler) starts.push({ name: compiler, where });
    }
  }
  starts.push({ name: "cmake", where: "the build" }, { name: "c++", where: "the build" });
}

// --- Where each program comes from --------------------------------------------------------------------------

const dpkgPackages = (() => {
  const format =
    "${Package}\\t${db:Status-Status}\\t${Priority}\\t${Essential}\\t${Pre-Depends}, ${Depends}\\t${Provides}\\n";
  const packages = new Map();
  for (const line of execFileSync("dpkg-query", ["-W", "-f", format], { encoding: "utf8" }).split("\n")) {
    const [name, status, priority, essential, depends, provides] = line.split("\t");
    if (!name || status !== "installed") continue;
    packages.set(name, { priority, essential: essential === "yes", depends, provides });
  }
  return packages;
})();

const providers = new Map();
for (const [name, { provides }] of dpkgPackages) {
  for (const virtual of (provides ?? "")
    .split(",")
    .map((item) => item.trim().split(/\s/)[0])
    .filter(Boolean)) {
    providers.set(virtual, [...(providers.get(virtual) ?? []), name]);
  }
}

function listedPackages() {
  const names = [];
  for (const line of readFileSync(join(root, "scripts/packages.txt"), "utf8").split("\n")) {
    if (/^\s*(#|\[|$)/.test(line)) continue;
    names.push(...line.trim().split(/\s+/));
  }
  return names;
}

/** The listed packages and all that they depend on, as installed here. */
function broughtBy(listed) {
  const brought = new Set();
  const queue = [...listed];
  while (queue.length) {
    const name = queue.pop().replace(/:\w+$/, "");
    if (brought.has(name)) continue;
    brought.add(name);
    const installed = dpkgPackages.get(name);
    if (!installed) {
      for (const provider of providers.get(name) ?? []) queue.push(provider);
      continue;
    }
    for (const group of installed.depends.split(",")) {
      for (const alternative of group.split("|")) {
        const dependency = alternative.trim().split(/[\s(]/)[0];
        if (dependency && (dpkgPackages.has(dependency.replace(/:\w+$/, "")) || providers.has(dependency))) {
          queue.push(dependency);
        }
      }
    }
  }
  return brought;
}

const alwaysThere = new Set(
  [...dpkgPackages]
    .filter(([, { priority, essential }]) => essential || priority === "required")
    .map(([name]) => name),
);

const searchPath = [...(process.env.PATH ?? "").split(":"), "/usr/local/sbin", "/usr/sbin", "/sbin"].filter(
  (folder) => folder && !folder.startsWith(root) && !folder.includes("node_modules"),
);

/** The packages that hold a program, following its symbolic links and both halves of the merged /usr. */
function owners(program) {
  const paths = isAbsolute(program)
    ? [program]
    : searchPath.map((folder) => join(folder, program)).filter((path) => existsSync(path));
  if (paths.length === 0) return undefined;
  const candidates = new Set();
  for (let path of paths) {
    for (let hops = 0; hops < 10 && path; hops++) {
      candidates.add(path);
      candidates.add(path.startsWith("/usr/") ? path.slice(4) : `/usr${path}`);
      if (!existsSync(path) || !lstatSync(path).isSymbolicLink()) break;
      const target = readlinkSync(path);
      path = isAbsolute(target) ? target : join(dirname(path), target);
    }
    if (existsSync(path)) candidates.add(realpathSync(path));
  }
  const found = new Set();
  let answer;
  try {
    answer = execFileSync("dpkg-query", ["-S", ...candidates], { encoding: "utf8", stdio: "pipe" });
  } catch (error) {
    // Some of the paths are no package's; the answer names the owners of the others.
    answer = error.stdout ?? "";
  }
  for (const line of answer.split("\n")) {
    if (!line || line.startsWith("diversion by")) continue;
    for (const name of line.slice(0, line.lastIndexOf(": ")).split(", "))
      found.add(name.replace(/:\w+$/, ""));
  }
  return [...found];
}

const nodeBins = new Set(
  existsSync(join(root, "node_modules/.bin")) ? readdirSync(join(root, "node_modules/.bin")) : [],
);

// --- The verdict --------------------------------------------------------------------------------------------

shellStarts();
starts.push(
  ...typescriptStarts(
    root,
    tracked.filter((file) => /\.(ts|mts|mjs|js)$/.test(file)),
  ),
);
cppStarts();
presetStarts();

const listed = listedPackages();
const brought = broughtBy(listed);
const failures = [];
const verdicts = new Map();
const optional = new Map();

for (const start of starts) {
  if (start.shell !== undefined) {
    recordShellText(start.shell, start.where);
    continue;
  }
}
// A program that a script first looks for runs only where it is present.
for (const start of starts) {
  if (start.optional !== undefined)
    optional.set(`${start.where.split(":")[0]}:${start.optional}`, start.where);
}
for (const start of starts) {
  if (start.shell !== undefined || start.optional !== undefined) continue;
  if (start.name !== undefined && optional.has(`${start.where.split(":")[0]}:${start.name}`)) continue;
  if (start.unknown !== undefined) {
    failures.push(
      `${start.where}: cannot tell which program \`${start.unknown}\` starts: name it, or hold it in a constant`,
    );
    continue;
  }
  if (start.own !== undefined) {
    const path = start.own.replace(/^\.\//, "");
    if (!trackedSet.has(path) && !path.startsWith("build/")) {
      failures.push(
        `${start.where}: ${path} is neither a file of the repository nor one that the build makes`,
      );
    }
    continue;
  }
  if (start.npm !== undefined) {
    if (!nodeBins.has(start.npm))
      failures.push(`${start.where}: npx ${start.npm}: no development dependency has that command`);
    continue;
  }
  const name = start.name;
  if (absentOnPurpose.get(name) === start.where.split(":")[0]) continue;
  if (verdicts.has(name)) {
    verdicts.get(name).where.push(start.where);
    continue;
  }
  const verdict = { where: [start.where] };
  verdicts.set(name, verdict);
  if (["node", "npm", "npx"].includes(name)) {
    verdict.from = "Node.js";
  } else if (nodeBins.has(name) && start.where.startsWith("package.json")) {
    verdict.from = "a development dependency";
  } else {
    const holders = owners(name);
    verdict.holders = holders;
    const fromList = holders?.find((holder) => brought.has(holder));
    const always = holders?.find((holder) => alwaysThere.has(holder));
    if (fromList) verdict.from = listed.includes(fromList) ? fromList : `${fromList}, through the list`;
    else if (always) verdict.from = `${always}, always there`;
  }
}

for (const [name, verdict] of verdicts) {
  if (verdict.from) continue;
  const where = verdict.where[0] + (verdict.where.length > 1 ? ` and ${verdict.where.length - 1} more` : "");
  if (verdict.holders === undefined) {
    failures.push(`${where}: ${name} is not installed, and no package of scripts/packages.txt brings it`);
  } else if (verdict.holders.length === 0) {
    failures.push(`${where}: ${name} is no package's file, so scripts/setup cannot install it`);
  } else {
    failures.push(
      `${where}: ${name} comes from ${verdict.holders.join(", ")}, which scripts/packages.txt does not list`,
    );
  }
}

if (process.argv.includes("--list")) {
  for (const [name, verdict] of [...verdicts].sort()) {
    console.log(`${name.padEnd(28)} ${(verdict.from ?? "MISSING").padEnd(36)} ${verdict.where[0]}`);
  }
  for (const [key, where] of optional) {
    console.log(`${key.split(":").pop().padEnd(28)} ${"only where present".padEnd(36)} ${where}`);
  }
}
for (const failure of failures) console.error(failure);
console.log(`${verdicts.size} programs started, ${failures.length} not installed by scripts/setup`);
process.exit(failures.length ? 1 : 0);

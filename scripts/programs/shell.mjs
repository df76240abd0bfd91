// Reads the commands of a shell script: each simple command's words, which function it stands in, and the
// assignments and function definitions around it. It knows enough of bash's grammar for the scripts of this
// repository: quotes, substitutions, redirections, compound commands, case patterns and here-documents.

const operators = ["&&", "||", ";;", "|&", ";", "&", "|", "(", ")", "\n"];
const redirections = ["<<<", "<<-", "<<", "&>>", "&>", ">>", ">&", "<&", "<>", ">|", ">", "<"];
const reserved = new Set(["if", "then", "else", "elif", "fi", "do", "done", "while", "until", "!", "{", "}"]);

/** Splits a script into words and operators. A word keeps its raw text and the substitutions inside it. */
function lex(text) {
  const tokens = [];
  const heredocs = [];
  let i = 0;
  let line = 1;

  const skipHeredocs = () => {
    for (const { delimiter, tabs } of heredocs.splice(0)) {
      for (;;) {
        const end = text.indexOf("\n", i);
        const body = text.slice(i, end < 0 ? text.length : end);
        i = end < 0 ? text.length : end + 1;
        line++;
        if ((tabs ? body.replace(/^\t+/, "") : body) === delimiter || end < 0) break;
      }
    }
  };

  // Reads up to the parenthesis that closes one opened just before `start`; answers the text inside.
  const balanced = (start) => {
    let depth = 1;
    let j = start;
    while (j < text.length && depth > 0) {
      const c = text[j];
      if (c === "\\") j++;
      else if (c === "'") j = text.indexOf("'", j + 1);
      else if (c === '"') {
        j++;
        while (j < text.length && text[j] !== '"') {
          if (text[j] === "\\") j++;
          else if (text.startsWith("$(", j)) j = balanced(j + 2).end - 1;
          j++;
        }
      } else if (c === "#" && /\s/.test(text[j - 1] ?? " ")) j = text.indexOf("\n", j) - 1;
      else if (c === "(") depth++;
      else if (c === ")") depth--;
      if (j < 0) throw new Error(`line ${line}: a quote or parenthesis is not closed`);
      j++;
    }
    return { inner: text.slice(start, j - 1), end: j };
  };

  const readWord = () => {
    const word = { type: "word", raw: "", substitutions: [], line };
    while (i < text.length) {
      const c = text[i];
      // An array's elements are part of its assignment.
      if (c === "(" && /^[A-Za-z_][A-Za-z0-9_]*\+?=$/.test(word.raw)) {
        const { inner, end } = balanced(i + 1);
        word.raw += `(${inner})`;
        i = end;
        continue;
      }
      if (/[ \t\n;&|()<>]/.test(c)) {
        // A process substitution is a word of its own.
        if ((c === "<" || c === ">") && text[i + 1] === "(" && word.raw === "") {
          const { inner, end } = balanced(i + 2);
          word.substitutions.push(inner);
          word.raw += text.slice(i, end);
          i = end;
          continue;
        }
        break;
      }
      if (c === "\\") {
        if (text[i + 1] === "\n") {
          i += 2;
          line++;
          if (word.raw === "") return readWord();
          continue;
        }
        word.raw += text.slice(i, i + 2);
        i += 2;
      } else if (c === "'") {
        const end = text.indexOf("'", i + 1);
        if (end < 0) throw new Error(`line ${line}: a quote is not closed`);
        word.raw += text.slice(i, end + 1);
        line += text.slice(i, end).split("\n").length - 1;
        i = end + 1;
      } else if (c === '"') {
        let j = i + 1;
        while (j < text.length && text[j] !== '"') {
          if (text[j] === "\\") j++;
          else if (text.startsWith("$(", j) && !text.startsWith("$((", j)) {
            const { inner, end } = balanced(j + 2);
            word.substitutions.push(inner);
            j = end - 1;
          } else if (text[j] === "`") {
            const end = text.indexOf("`", j + 1);
            word.substitutions.push(text.slice(j + 1, end));
            j = end;
          }
          j++;
        }
        if (j >= text.length) throw new Error(`line ${line}: a quote is not closed`);
        word.raw += text.slice(i, j + 1);
        line += text.slice(i, j).split("\n").length - 1;
        i = j + 1;
      } else if (text.startsWith("$((", i)) {
        const { inner, end } = balanced(i + 2);
        // What stands in an arithmetic expansion is no command, but a substitution inside it is.
        for (const nested of inner.matchAll(/\$\(([^()]*)\)/g)) word.substitutions.push(nested[1]);
        word.raw += text.slice(i, end);
        i = end;
      } else if (text.startsWith("$(", i)) {
        const { inner, end } = balanced(i + 2);
        word.substitutions.push(inner);
        word.raw += text.slice(i, end);
        i = end;
      } else if (c === "`") {
        const end = text.indexOf("`", i + 1);
        word.substitutions.push(text.slice(i + 1, end));
        word.raw += text.slice(i, end + 1);
        i = end + 1;
      } else if (text.startsWith("${", i)) {
        const end = text.indexOf("}", i);
        word.raw += text.slice(i, end + 1);
        i = end + 1;
      } else {
        word.raw += c;
        i++;
      }
    }
    return word;
  };

  while (i < text.length) {
    const c = text[i];
    if (c === " " || c === "\t") {
      i++;
    } else if (c === "#") {
      i = text.indexOf("\n", i);
      if (i < 0) i = text.length;
    } else if (c === "\\" && text[i + 1] === "\n") {
      i += 2;
      line++;
    } else if (c === "\n") {
      tokens.push({ type: "op", text: "\n", line });
      i++;
      line++;
      skipHeredocs();
    } else if (
      text.startsWith("((", i) &&
      (tokens.at(-1)?.type !== "word" || reserved.has(tokens.at(-1).raw))
    ) {
      const { inner, end } = balanced(i + 2);
      tokens.push({ type: "arithmetic", inner, line });
      i = end + 1;
    } else if (text.startsWith("[[", i) && /[\s]/.test(text[i + 2] ?? "")) {
      // A conditional expression runs nothing, but a substitution inside it does.
      const end = text.indexOf("]]", i);
      tokens.push({ type: "arithmetic", inner: text.slice(i + 2, end), line });
      i = end + 2;
    } else {
      const redirection = /[0-9]*/.exec(text.slice(i))[0];
      const after = i + redirection.length;
      const operator = redirections.find((op) => text.startsWith(op, after));
      if (operator && !(text[after + operator.length] === "(" && operator.length === 1)) {
        i = after + operator.length;
        while (text[i] === " " || text[i] === "\t") i++;
        const target = readWord();
        if (operator === "<<" || operator === "<<-") {
          heredocs.push({ delimiter: target.raw.replace(/['"\\]/g, ""), tabs: operator === "<<-" });
        }
        tokens.push({ type: "redirection", target, line });
        continue;
      }
      const op = operators.find((candidate) => text.startsWith(candidate, i));
      if (op && op !== "\n") {
        tokens.push({ type: "op", text: op, line });
        i += op.length;
      } else {
        tokens.push(readWord());
      }
    }
  }
  return tokens;
}

/** The value of a word that expands to nothing but itself, or undefined. */
export function literal(raw) {
  let value = "";
  for (let i = 0; i < raw.length; i++) {
    const c = raw[i];
    if (c === "'") {
      const end = raw.indexOf("'", i + 1);
      value += raw.slice(i + 1, end);
      i = end;
    } else if (c === '"') {
      continue;
    } else if (c === "\\") {
      value += raw[++i];
    } else if (c === "$" || c === "`" || c === "*" || c === "?" || (c === "[" && raw.includes("]"))) {
      return undefined;
    } else {
      value += c;
    }
  }
  return value;
}

/**
 * The simple commands of a script, in order: `{ words, line, inFunction }`. Also answers the functions that it
 * defines and every assignment, by name, as the raw words assigned.
 */
export function parseShell(text) {
  const tokens = lex(text);
  const commands = [];
  const functions = new Set();
  const assignments = new Map();
  const substitutions = [];
  // The functions whose bodies are open, and at which depth of braces each opened.
  const open = [];
  let depth = 0;
  let caseDepth = 0;
  let inCasePattern = false;
  let pendingFunction;

  const within = (word) =>
    word.substitutions.map((inner) => ({ inner, line: word.line, inFunction: open.at(-1)?.name }));
  const assign = (raw) => {
    const match = /^([A-Za-z_][A-Za-z0-9_]*)(\[[^\]]*\])?\+?=(.*)$/s.exec(raw);
    if (!match) return false;
    const values = assignments.get(match[1]) ?? [];
    values.push(match[3].replace(/^\(|\)$/g, ""));
    assignments.set(match[1], values);
    return true;
  };

  let i = 0;
  while (i < tokens.length) {
    const token = tokens[i];
    if (token.type === "arithmetic") {
      substitutions.push(
        ...[...token.inner.matchAll(/\$\(([^()]*)\)/g)].map((m) => ({ inner: m[1], line: token.line })),
      );
      i++;
      continue;
    }
    if (token.type === "op" || token.type === "redirection") {
      if (token.type === "redirection") substitutions.push(...within(token.target));
      if (token.text === ";;" && caseDepth > 0) inCasePattern = true;
      i++;
      continue;
    }
    if (inCasePattern) {
      // Everything up to the closing parenthesis is a pattern.
      if (token.raw === "esac") {
        caseDepth--;
        inCasePattern = caseDepth > 0 && false;
        i++;
        continue;
      }
      while (i < tokens.length && !(tokens[i].type === "op" && tokens[i].text === ")")) i++;
      inCasePattern = false;
      i++;
      continue;
    }
    if (token.raw === "esac") {
      caseDepth--;
      i++;
      continue;
    }
    if (reserved.has(token.raw)) {
      if (token.raw === "{") {
        depth++;
        if (pendingFunction) open.push({ name: pendingFunction, depth });
        pendingFunction = undefined;
      } else if (token.raw === "}") {
        if (open.at(-1)?.depth === depth) open.pop();
        depth--;
      }
      i++;
      continue;
    }
    if (token.raw === "for" || token.raw === "select" || token.raw === "case") {
      // The word list of a loop and the subject of a case are no commands, but what they substitute runs.
      const isCase = token.raw === "case";
      i++;
      while (i < tokens.length && !(tokens[i].type === "op" && [";", "\n"].includes(tokens[i].text))) {
        if (tokens[i].type === "word") substitutions.push(...within(tokens[i]));
        if (isCase && tokens[i].raw === "in") break;
        i++;
      }
      if (isCase) {
        caseDepth++;
        inCasePattern = true;
      }
      i++;
      continue;
    }
    if (token.raw === "function") {
      pendingFunction = tokens[i + 1].raw;
      functions.add(pendingFunction);
      i += 2;
      continue;
    }
    if (tokens[i + 1]?.text === "(" && tokens[i + 2]?.text === ")") {
      pendingFunction = token.raw;
      functions.add(token.raw);
      i += 3;
      continue;
    }

    // A simple command: assignments, then words, with redirections anywhere.
    const words = [];
    let line = token.line;
    while (i < tokens.length && tokens[i].type !== "op" && tokens[i].type !== "arithmetic") {
      const current = tokens[i];
      if (current.type === "redirection") {
        substitutions.push(...within(current.target));
      } else {
        substitutions.push(...within(current));
        if (words.length > 0 || !assign(current.raw)) {
          if (words.length === 0) line = current.line;
          words.push(current.raw);
        }
      }
      i++;
    }
    if (words.length === 0) continue;
    if (["local", "export", "declare", "readonly", "typeset"].includes(words[0])) {
      for (const word of words.slice(1)) assign(word);
    }
    commands.push({ words, line, inFunction: open.at(-1)?.name });
  }

  for (const { inner, line, inFunction } of substitutions) {
    const nested = parseShell(inner);
    for (const command of nested.commands) {
      commands.push({
        ...command,
        line: line + command.line - 1,
        inFunction: command.inFunction ?? inFunction,
      });
    }
    for (const name of nested.functions) functions.add(name);
    for (const [name, values] of nested.assignments)
      assignments.set(name, [...(assignments.get(name) ?? []), ...values]);
  }
  return { commands, functions, assignments };
}

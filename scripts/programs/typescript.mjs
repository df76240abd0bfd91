// Finds the programs that TypeScript and JavaScript files start through node:child_process, directly or through
// a function, method, constructor or option of their own that hands a program on, and tells what each argument
// names: a program, one of the project's own files, or something that cannot be told without running it.
import { dirname, join, relative, resolve } from "node:path";
import ts from "typescript";

const launchers = { spawn: "file", spawnSync: "file", execFile: "file", execFileSync: "file" };
const shellLaunchers = new Set(["exec", "execSync"]);

export function typescriptStarts(root, files) {
  const program = ts.createProgram(
    files.map((file) => join(root, file)),
    {
      allowJs: true,
      checkJs: false,
      noEmit: true,
      target: ts.ScriptTarget.ES2022,
      module: ts.ModuleKind.ESNext,
      moduleResolution: ts.ModuleResolutionKind.Bundler,
      types: ["node"],
      skipLibCheck: true,
    },
  );
  const checker = program.getTypeChecker();
  const sources = program.getSourceFiles().filter((source) => !source.fileName.includes("/node_modules/"));
  const where = (node) => {
    const source = node.getSourceFile();
    return `${relative(root, source.fileName)}:${source.getLineAndCharacterOfPosition(node.getStart()).line + 1}`;
  };

  // Declarations that hand a program on: a function-like node and which of its parameters, or a property.
  const wrappers = new Map();
  const programProperties = new Set();

  const declarationOf = (node) => {
    let symbol = checker.getSymbolAtLocation(node);
    if (symbol && symbol.flags & ts.SymbolFlags.Alias) symbol = checker.getAliasedSymbol(symbol);
    return symbol?.valueDeclaration ?? symbol?.declarations?.[0];
  };

  /** What an expression names as a program: `{ name }`, `{ own }`, `{ parameter }` or `{ unknown }` each. */
  const evaluate = (node, seen = new Set()) => {
    if (seen.has(node)) return [{ unknown: node.getText() }];
    seen.add(node);
    if (ts.isParenthesizedExpression(node) || ts.isAsExpression(node) || ts.isNonNullExpression(node)) {
      return evaluate(node.expression, seen);
    }
    if (ts.isStringLiteral(node) || ts.isNoSubstitutionTemplateLiteral(node)) return [named(node.text)];
    if (ts.isConditionalExpression(node)) {
      return [...evaluate(node.whenTrue, seen), ...evaluate(node.whenFalse, seen)];
    }
    if (
      ts.isBinaryExpression(node) &&
      [ts.SyntaxKind.QuestionQuestionToken, ts.SyntaxKind.BarBarToken].includes(node.operatorToken.kind)
    ) {
      // An environment variable may stand in for the default, which is what a fresh checkout runs.
      const left = isEnvironment(node.left) ? [] : evaluate(node.left, seen);
      return [...left, ...evaluate(node.right, seen)];
    }
    if (ts.isPropertyAccessExpression(node)) {
      if (node.getText() === "process.execPath") return [{ name: "node" }];
      const declaration = declarationOf(node.name);
      if (declaration && (ts.isPropertySignature(declaration) || ts.isPropertyDeclaration(declaration))) {
        programProperties.add(declaration);
        return [];
      }
    }
    if (ts.isCallExpression(node) && ts.isIdentifier(node.expression)) {
      const folded = foldPath(node, seen);
      if (folded) return [folded];
    }
    if (ts.isIdentifier(node)) {
      const declaration = declarationOf(node);
      if (declaration && ts.isParameter(declaration)) {
        return [{ parameter: declaration.parent, index: declaration.parent.parameters.indexOf(declaration) }];
      }
      if (declaration && ts.isVariableDeclaration(declaration)) {
        if (declaration.initializer) return evaluate(declaration.initializer, seen);
        const loop = declaration.parent.parent;
        if (ts.isForOfStatement(loop) && ts.isArrayLiteralExpression(loop.expression)) {
          return loop.expression.elements.flatMap((element) => evaluate(element, seen));
        }
      }
    }
    const type = checker.getTypeAtLocation(node);
    const literals = type.isUnion() ? type.types : [type];
    if (literals.every((part) => part.isStringLiteral())) return literals.map((part) => named(part.value));
    return [{ unknown: node.getText() }];
  };

  const isEnvironment = (node) => /^process\.env\.\w+$/.test(node.getText());

  // The path functions of node:path, on arguments that are all known.
  const foldPath = (call, seen) => {
    const name = call.expression.text;
    if (!["resolve", "join", "dirname"].includes(name)) return undefined;
    const parts = call.arguments.map((argument) => evaluate(argument, new Set(seen)));
    if (!parts.every((values) => values.length === 1 && (values[0].name || values[0].own))) return undefined;
    const texts = parts.map((values) => values[0].own ?? values[0].name);
    const path =
      name === "dirname"
        ? dirname(texts[0])
        : name === "join"
          ? join(...texts)
          : relative(root, resolve(root, ...texts));
    return { own: path };
  };

  const named = (text) => (text.includes("/") ? { own: text } : { name: text });

  const starts = [];
  const visitCall = (call, record) => {
    const signature = checker.getResolvedSignature(call);
    const declaration = signature?.declaration;
    if (!declaration || !call.arguments?.length) return;
    const file = declaration.getSourceFile().fileName;
    const name = declaration.name?.getText();
    let index;
    let shell = false;
    if (file.includes("/@types/node/") && /child_process/.test(file)) {
      if (launchers[name]) index = 0;
      else if (shellLaunchers.has(name)) shell = true;
      else if (name === "fork") return record({ name: "node" }, call);
      else return;
    } else if (wrappers.has(declaration)) {
      index = wrappers.get(declaration);
    } else {
      return;
    }
    const argument = call.arguments[shell ? 0 : index];
    if (!argument) return;
    for (const value of evaluate(argument)) {
      if (shell) record(value.name === undefined ? value : { shell: value.name }, call);
      else if (value.parameter) {
        if (!wrappers.has(value.parameter)) {
          wrappers.set(value.parameter, value.index);
          changed = true;
        }
      } else {
        record(value, call);
        if (["sh", "bash", "dash"].includes(value.name)) shellScript(call.arguments[index + 1], call, record);
      }
    }
  };

  // `sh -c SCRIPT`, given as an array of literals.
  const shellScript = (args, call, record) => {
    if (!args || !ts.isArrayLiteralExpression(args)) return;
    const flag = args.elements.findIndex(
      (element) => ts.isStringLiteral(element) && /^-[a-z]*c$/.test(element.text),
    );
    const script = args.elements[flag + 1];
    if (flag < 0) return;
    if (script && ts.isStringLiteralLike(script)) record({ shell: script.text }, call);
    else record({ unknown: script?.getText() ?? "sh -c" }, call);
  };

  // Property assignments to an option that holds a program.
  const visitProperty = (property, record) => {
    const object = property.parent;
    const contextual = checker.getContextualType(object);
    const symbol = contextual?.getProperty(property.name.getText());
    const declaration = symbol?.valueDeclaration ?? symbol?.declarations?.[0];
    if (!declaration || !programProperties.has(declaration)) return;
    for (const value of evaluate(property.initializer)) record(value, property);
  };

  let changed = true;
  for (let pass = 0; changed && pass < 10; pass++) {
    changed = false;
    const before = programProperties.size;
    starts.length = 0;
    const record = (value, node) => starts.push({ ...value, where: where(node) });
    const visit = (node) => {
      if (ts.isCallExpression(node) || ts.isNewExpression(node)) visitCall(node, record);
      if (ts.isPropertyAssignment(node) && ts.isObjectLiteralExpression(node.parent))
        visitProperty(node, record);
      ts.forEachChild(node, visit);
    };
    for (const source of sources) visit(source);
    if (programProperties.size !== before) changed = true;
  }
  return starts;
}

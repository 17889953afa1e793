// Builds the page into a folder the server serves (--out DIR, with --version the programs'
// version for its "Sobre") and, with --tests DIR, the tests as node modules. Everything the
// page needs at once is bundled; the engine and the puzzles are fetched when first used.
import { build } from 'esbuild';
import { createHash } from 'node:crypto';
import { copyFile, mkdir, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const here = dirname(fileURLToPath(import.meta.url));
const { values } = parseArgs({ options: { out: { type: 'string' }, tests: { type: 'string' }, version: { type: 'string' } } });

// The engine of the games against the computer, run by the page in a Web Worker: Stockfish's
// small single-threaded WebAssembly build, which needs no shared memory and so no
// cross-origin isolation headers. The page asks for its two files by their tags, the server's
// ETag figure (the first 16 bytes of the SHA-256), so that the browser keeps them.
const engine = join(here, 'node_modules/stockfish/bin/stockfish-19-lite-single');
const tagOf = async (file) => createHash('sha256').update(await readFile(file)).digest('hex').slice(0, 32);
const engineTags = { script: await tagOf(`${engine}.js`), wasm: await tagOf(`${engine}.wasm`) };
const define = { ENGINE_TAGS: JSON.stringify(engineTags) };

if (values.out) {
  if (!/^[0-9]+(\.[0-9]+)*$/.test(values.version ?? '')) throw new Error('--out needs --version, as 0.1');
  await mkdir(values.out, { recursive: true });
  await build({
    entryPoints: [join(here, 'src/main.ts')],
    outfile: join(values.out, 'app.js'),
    bundle: true,
    minify: true,
    format: 'esm',
    target: 'es2021',
    legalComments: 'linked',
    loader: { '.tsv': 'text', '.txt': 'text' },
    define,
    logLevel: 'warning',
  });
  const html = await readFile(join(here, 'static/index.html'), 'utf8');
  await writeFile(join(values.out, 'index.html'), html.replaceAll('@VERSAO@', values.version));
  await copyFile(join(here, 'static/style.css'), join(values.out, 'style.css'));
  await copyFile(`${engine}.js`, join(values.out, 'stockfish.js'));
  await copyFile(`${engine}.wasm`, join(values.out, 'stockfish.wasm'));
  await copyFile(join(here, 'node_modules/stockfish/Copying.txt'), join(values.out, 'stockfish.copying.txt'));
  // The recorded clips, for the page's recorded voice, under the names the server serves.
  const names = await build({
    entryPoints: [join(here, 'src/clipfiles.ts')], bundle: true, format: 'esm', write: false, logLevel: 'warning',
  });
  const { clipFileName } = await import(`data:text/javascript,${encodeURIComponent(names.outputFiles[0].text)}`);
  const clips = join(here, '../resources/clips');
  const copied = new Map();
  for (const clip of (await readdir(clips)).filter((name) => name.endsWith('.wav'))) {
    const file = clipFileName(clip);
    if (copied.has(file)) throw new Error(`the clips ${copied.get(file)} and ${clip} would both be ${file}`);
    copied.set(file, clip);
    await copyFile(join(clips, clip), join(values.out, file));
  }
  // The puzzles, fetched by the page only when the player opens them: not in the first visit.
  await copyFile(join(here, '../resources/puzzles/puzzles.txt'), join(values.out, 'puzzles.txt'));
  // The programs' icon, so that the browser finds one at the page's address.
  await copyFile(join(here, '../packaging/desktop/org.zidodi.Xadrez.svg'), join(values.out, 'icone.svg'));
}

if (values.tests) {
  // A test file removed from test/ must not live on in the folder the runner reads.
  await rm(values.tests, { recursive: true, force: true });
  const tests = (await readdir(join(here, 'test'))).filter((name) => name.endsWith('.test.ts'));
  await build({
    entryPoints: tests.map((name) => join(here, 'test', name)),
    outdir: values.tests,
    outExtension: { '.js': '.mjs' },
    bundle: true,
    platform: 'node',
    format: 'esm',
    target: 'node18',
    loader: { '.tsv': 'text', '.txt': 'text' },
    define,
    logLevel: 'warning',
  });
}

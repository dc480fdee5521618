// The page in the real window, for the benchmarks: an isolated copy of the
// built program started afresh with a site's lists in its store (the web
// view's localStorage), as the user starts it, and driven through WebKit's
// WebDriver. Starting afresh rather than reloading: a reload in a running
// program first spends seconds on the previous page's memory.
import { existsSync, rmSync } from 'node:fs';
import { request } from 'node:http';
import path from 'node:path';
import { BUILT, Driven, isolatedCopy, until } from '../tests/shell/program.mjs';

const onPath = (name) => (process.env.PATH ?? '').split(path.delimiter).some((dir) => dir && existsSync(path.join(dir, name)));

// Why the real window cannot be run here, or null when it can.
export function windowMissing() {
  if (!process.env.DISPLAY) return 'no display';
  if (!existsSync(BUILT)) return 'no built program';
  if (!onPath('WebKitWebDriver')) return 'no WebKitWebDriver';
  return null;
}

// A WebDriver command that may take many minutes: fetch() gives up waiting
// for an answer after five.
function slowCommand(url, body) {
  return new Promise((resolve, reject) => {
    const req = request(url, { method: 'POST', headers: { 'content-type': 'application/json' } }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (chunk) => { text += chunk; });
      res.on('end', () => {
        const { value } = JSON.parse(text);
        if (res.statusCode === 200) resolve(value);
        else reject(new Error(`${url}: ${JSON.stringify(value)}`));
      });
    });
    req.on('error', reject);
    req.end(JSON.stringify(body));
  });
}

// The program started with `devices` and `formulas` stored, once its first
// frame is shown. `run(fn, arg, ms)` runs the async page function `fn` with
// `arg` in it and gives its result and the errors the page reported while
// it ran; `close()` ends the program and removes the copy.
export async function startedWith(devices, formulas) {
  const copy = isolatedCopy();
  const app = new Driven(copy);
  const close = async () => {
    await app.close();
    rmSync(copy.dir, { recursive: true, force: true });
  };
  try {
    await app.open();
    await app.run(`localStorage.clear();
      localStorage.setItem('dahua_devices_v1', arguments[0]);
      localStorage.setItem('dahua_formulas_v1', arguments[1]);`, JSON.stringify(devices), JSON.stringify(formulas));
    await app.end();
    await app.start();
    await until('the first frame', () => app.run(`return performance.getEntriesByName('vostrel-shown').length > 0`), 60000);
  } catch (e) {
    await close();
    throw e;
  }
  return {
    run: async (fn, arg, ms) => {
      await app.wd('POST', `/session/${app.sessionId}/timeouts`, { script: ms });
      const got = await slowCommand(`${app.base}/session/${app.sessionId}/execute/async`, {
        script: `const [arg, done] = arguments;
          const errors = [];
          const onError = (e) => errors.push(String(e.error ?? e.reason ?? e.message));
          addEventListener('error', onError);
          addEventListener('unhandledrejection', onError);
          (${fn})(arg).then((value) => done({ value, errors }),
            (e) => done({ errors: [...errors, String(e?.stack ?? e)], failed: true }));`,
        args: [arg],
      });
      if (got.failed) throw new Error(`the page failed: ${got.errors.join('\n')}`);
      return got;
    },
    lists: () => app.run('return [core.devices().length, core.formulas().length]'),
    close,
  };
}

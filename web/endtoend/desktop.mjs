// A desktop player in the end-to-end tests of the page: the centre played by its requests
// (login, ping, acceptance), the game window a real ktchess on Xvfb typed at with xdotool,
// and what it said read from its speech log.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

/** One of the centre's requests, with the session when given. */
export async function centreRequest(base, path, body, session) {
  const reply = await fetch(`${base}${path}`, { method: 'POST', body, headers: session ? { 'X-Zidodi-Sessao': session } : {} });
  return reply.text();
}

/** Logs in as the centre does and pings once; the user's code and session. */
export async function centreLogIn(base, login, password) {
  const [code, , session] = (await centreRequest(base, '/xadrez/login.asp', `txtlogin=${login}&txtpws=${password}&`)).split('\t');
  assert.ok(Number(code) > 0 && session, `${login} logs in`);
  await centreRequest(base, '/xadrez/logs.asp', `txtcod=${code}&act=ping&`, session);
  return { code, session };
}

/** Pings until an invitation shows, as the centre's list does; its presence line's fields. */
export async function untilInvited(base, { code, session }) {
  for (let tries = 0; tries < 50; ++tries) {
    const lines = (await centreRequest(base, '/xadrez/logs.asp', `txtcod=${code}&act=ping&`, session)).split(/\r?\n/);
    const invitation = lines.map((line) => line.split('\t')).find((f) => f[2] === '1' && Number(f[3]) > 0);
    if (invitation) return invitation;
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  assert.fail('no invitation came');
}

/** The desktop's game windows: one Xvfb display, ktchess started and stopped on it. */
export class DesktopWindows {
  constructor(program) {
    this.program = program;
    this.home = mkdtempSync(join(tmpdir(), 'xadrez-ktchess-'));
    this.xvfb = null;
    this.display = '';
    this.window = null;
  }

  /** Starts ktchess with the centre's parameters (on a display started the first time). */
  async start(base, parameters, session) {
    if (!this.xvfb) {
      this.xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'pipe', 'ignore'] });
      this.display = await new Promise((resolve) => this.xvfb.stdout.once('data', (chunk) => resolve(`:${String(chunk).trim()}`)));
    }
    const env = {
      ...process.env, DISPLAY: this.display, QT_QPA_PLATFORM: 'xcb', HOME: this.home, XDG_CONFIG_HOME: join(this.home, 'config'),
      XDG_RUNTIME_DIR: this.home, ZIDODI_AUDIO: 'null', ZIDODI_SPEECH_LOG: join(this.home, 'speech.log'),
      ZIDODI_SITE_URL: base, ZIDODI_GAME_URL: base, ZIDODI_SESSAO: session, ASAN_OPTIONS: 'detect_leaks=0',
    };
    this.window = spawn(this.program, parameters, { env, stdio: ['ignore', 'ignore', 'inherit'] });
  }

  /** Ends the window at once, as a crash or a lost machine would, without a word to anyone. */
  async kill() {
    const ended = new Promise((resolve) => this.window.once('exit', resolve));
    this.window.kill('SIGKILL');
    await ended;
    this.window = null;
  }

  xdotool(...args) {
    try {
      return execFileSync('xdotool', args, { env: { ...process.env, DISPLAY: this.display }, encoding: 'utf8' });
    } catch {
      return '';
    }
  }

  /** Keys on ktchess's main window, focused first (there is no window manager). */
  press(...keys) {
    const id = this.xdotool('search', '--name', '^Zidodi').split('\n')[0];
    if (id) this.xdotool('windowfocus', '--sync', id);
    this.xdotool('key', '--delay', '60', ...keys);
  }

  /** The clips and texts ktchess said, in order, by every window started. */
  heard() {
    let log = '';
    try {
      log = readFileSync(join(this.home, 'speech.log'), 'utf8');
    } catch {
      return [];
    }
    return log.split('\n').map((line) => line.split(' ')).filter((f) => ['play', 'now', 'text'].includes(f[1])).map((f) => f.slice(2).join(' '));
  }

  /** Waits until ktchess says `clips` in a row, from the `from`-th thing it said on. */
  async untilHeard(clips, { from = 0, timeoutMs = 20000 } = {}) {
    const wanted = clips.split(' ');
    const until = Date.now() + timeoutMs;
    while (Date.now() < until) {
      const said = this.heard();
      for (let i = from; i + wanted.length <= said.length; ++i)
        if (wanted.every((clip, k) => said[i + k] === clip)) return;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.fail(`ktchess should say "${clips}"; it said: ${this.heard().slice(-12).join(' ')}`);
  }

  /**
   * Opens the window's move field (F2) and waits until it says so, from the `from`-th thing
   * it said on; a window still coming up may miss the key, which is pressed again.
   */
  async untilMoveField(from = 0) {
    for (let tries = 1; ; ++tries) {
      this.press('F2');
      try {
        return await this.untilHeard('textoon.wav dgtjogo.wav', { from, timeoutMs: 5000 });
      } catch (error) {
        if (tries === 4) throw error;
      }
    }
  }

  /** Ends the window and the display, and removes the home folder. */
  stop() {
    this.window?.kill('SIGTERM');
    this.xvfb?.kill('SIGTERM');
    rmSync(this.home, { recursive: true, force: true });
  }
}

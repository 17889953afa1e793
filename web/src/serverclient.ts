// Requests to the game web server this page came from: form posts with the programs' exact
// bodies, the session token in the programs' header. The token lives in this object only,
// never in the address, a cookie or the browser's storage.
import { noSessionStatus, sessionHeader } from './requestbodies';
import { gameNews, newsHeader } from './waitingread';

/** A reply as the page reads it; status 0 when no reply came. */
export interface Reply {
  status: number;
  body: string;
  /** Whether the server refused the request for want of a live session. */
  sessionRefused: boolean;
  /** The reason the server gave with a refusal (the X-Refusal header), when it gave one. */
  refusal?: string;
  /** Whether a waiting read came back with news from the game pages: poll them now. */
  gameNews?: boolean;
}

/** How one request is made, beyond its page and body. */
export interface RequestOptions {
  /** Ends the request early: it then counts as no reply. */
  signal?: AbortSignal;
  /** The time-out, for a request the server may hold longer than the usual one. */
  timeoutMs?: number;
}

/** The reason the server gives with a refusal for want of a session. */
const noSessionReason = 'no valid session for this request';
/** The longest reply body read; the pages answer with a few hundred bytes. */
const longestReply = 256 * 1024;

export class ServerClient {
  private session = '';

  constructor(private readonly timeoutMs = 15000) {}

  /** Keeps the session token of a login for every later request. */
  setSession(token: string): void {
    this.session = token;
  }

  /** Forgets the session (a logoff or a session the server ended). */
  clearSession(): void {
    this.session = '';
  }

  /** Posts `body` exactly as given to `path`; `keepalive` lets it outlive a closing tab. */
  async post(path: string, body: string, keepalive = false, options: RequestOptions = {}): Promise<Reply> {
    return this.request(path, { method: 'POST', body, keepalive }, options);
  }

  /** A GET of `path`. */
  async get(path: string): Promise<Reply> {
    return this.request(path, { method: 'GET' });
  }

  private async request(path: string, init: RequestInit, options: RequestOptions = {}): Promise<Reply> {
    const headers: Record<string, string> = {};
    if (this.session !== '') headers[sessionHeader] = this.session;
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), options.timeoutMs ?? this.timeoutMs);
    const cut = () => abort.abort();
    options.signal?.addEventListener('abort', cut);
    if (options.signal?.aborted) abort.abort();
    try {
      const response = await fetch(path, {
        ...init, headers, signal: abort.signal, credentials: 'omit', cache: 'no-store', redirect: 'error',
      });
      const text = await response.text();
      const refusal = response.headers.get('X-Refusal') ?? '';
      return {
        status: response.status,
        body: text.length > longestReply ? '' : text,
        sessionRefused: response.status === noSessionStatus && refusal === noSessionReason,
        refusal,
        gameNews: response.headers.get(newsHeader) === gameNews,
      };
    } catch {
      return { status: 0, body: '', sessionRefused: false };
    } finally {
      clearTimeout(timer);
      options.signal?.removeEventListener('abort', cut);
    }
  }
}

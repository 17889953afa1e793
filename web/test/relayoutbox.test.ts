// Runs the relay outbox through the reply sequences of tests/data/relay-outbox-cases.json,
// the table the game window's outbox runs too; the file's "about" list says what each step
// means.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import table from '../../tests/data/relay-outbox-cases.json';
import { RelayOutbox, RelayWriteReply, RefusedRelayLine, writeReplyOf } from '../src/relayoutbox';

type Step = [string, ...(string | number | boolean)[]];
const cases = table.cases as { name: string; steps: Step[] }[];

const writeReplies: Record<string, RelayWriteReply> = {
  OK: 'stored', page: 'answered', '400': 'malformed', '409': 'gameClosed', none: 'noAnswer',
};
const refusalNames = {
  malformed: 'malformed', gameClosed: 'closed', notStored: 'unstored', lineRefused: 'line',
};

/** The refusal reason a reply's name gives ("409 line refused: ..."), empty for none. */
const reasonOf = (name: unknown): string => (String(name).startsWith('409 ') ? String(name).slice(4) : '');

/** A reply's name in the cases; "409 REASON" is a 409 with that reason, counted as the page counts it. */
function reply(name: unknown): RelayWriteReply {
  if (String(name).startsWith('409 ')) return writeReplyOf(409, '', reasonOf(name));
  const found = writeReplies[String(name)];
  assert.ok(found, `unknown reply ${String(name)}`);
  return found;
}

function run(steps: Step[]): void {
  const outbox = new RelayOutbox();
  let request = 0;
  let urgent = 0;
  let answered = 0;
  let refused: RefusedRelayLine[] = [];
  steps.forEach((step, index) => {
    const [verb, ...args] = step;
    const where = `step ${index + 1}: ${JSON.stringify(step)}`;
    switch (verb) {
      case 'give':
        outbox.give(String(args[0]));
        break;
      case 'round':
        outbox.beginRound(args[0] === 'poll');
        break;
      case 'write':
      case 'read':
      case 'idle': {
        const next = outbox.next();
        if (verb === 'idle') assert.equal(next.kind, 'nothing', where);
        else if (verb === 'write') assert.deepEqual(next.kind === 'write' && next.line, args[0], where);
        else assert.deepEqual(next.kind === 'read' && next.from, args[0], where);
        if (next.kind !== 'nothing') request = next.id;
        break;
      }
      case 'urgent': {
        const next = outbox.nextUrgent();
        if (args.length === 0) assert.equal(next.kind, 'nothing', where);
        else assert.deepEqual(next.kind === 'write' && next.line, args[0], where);
        if (next.kind !== 'nothing') urgent = next.id;
        break;
      }
      case 'reply':
        if (args[1] === 'urgent') {
          outbox.writeAnswered(urgent, reply(args[0]), reasonOf(args[0]));
          [answered, urgent] = [urgent, 0];
        } else {
          outbox.writeAnswered(request, reply(args[0]), reasonOf(args[0]));
          [answered, request] = [request, 0];
        }
        break;
      case 'lines':
        outbox.readAnswered(request, args.map(String));
        [answered, request] = [request, 0];
        break;
      case 'failed':
        outbox.readFailed(request);
        [answered, request] = [request, 0];
        break;
      case 'session':
        outbox.endSession();
        break;
      case 'stale':
        if (args[0] === 'lines') outbox.readAnswered(answered, args.slice(1).map(String));
        else outbox.writeAnswered(answered, reply(args[0]));
        break;
      case 'refused': {
        if (refused.length === 0) refused = outbox.takeRefused();
        const first = refused.shift();
        assert.ok(first, `${where}: no line was given up`);
        assert.deepEqual([refusalNames[first.reason], first.line], args.slice(0, 2), where);
        if (args.length > 2) assert.equal(first.serverReason, args[2], where);
        break;
      }
      case 'waiting':
        assert.equal(outbox.waiting, args[0], where);
        break;
      case 'ready':
        assert.equal(outbox.hasLineToWriteNow(), args[0], where);
        break;
      case 'received':
        assert.deepEqual([...outbox.received], args, where);
        break;
      default:
        assert.fail(`${where}: unknown step`);
    }
  });
}

test('the case table is there', () => assert.ok(cases.length > 10));
for (const outboxCase of cases) test(outboxCase.name, () => run(outboxCase.steps));

test('lines given after the game closed are refused at once, in wire form', () => {
  const outbox = new RelayOutbox();
  outbox.give('Brancas=Ana Maria');
  outbox.beginRound(false);
  const write = outbox.next();
  assert.equal(write.kind, 'write');
  outbox.writeAnswered(write.kind === 'write' ? write.id : 0, 'gameClosed');
  outbox.give('Pretas=João da Silva');
  assert.deepEqual(outbox.takeRefused(), [
    { line: 'Brancas=Ana#Maria', reason: 'gameClosed' },
    { line: 'Pretas=João#da#Silva', reason: 'gameClosed' },
  ]);
  assert.ok(outbox.isGameClosed);
});

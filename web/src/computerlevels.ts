// The computer's levels in the page and the UCI lines that ask the engine for a move at each:
// the engine's own skill setting weakens its choice, and a depth or a time bounds its search,
// so that the beginner's answer comes at once and the strong one within two seconds.
import { squareOfName } from './squares';

/** One level the player may choose. */
export interface ComputerLevel {
  /** The level's name, as the page shows and says it. */
  name: string;
  /** The engine's "Skill Level", 0 (weakest) to 20 (full strength). */
  skill: number;
  /** The search's bound: "depth N" or "movetime MS". */
  limit: string;
}

export const computerLevels: readonly ComputerLevel[] = [
  { name: 'Iniciante', skill: 0, limit: 'depth 1' },
  { name: 'Fácil', skill: 4, limit: 'depth 4' },
  { name: 'Médio', skill: 10, limit: 'movetime 500' },
  { name: 'Forte', skill: 20, limit: 'movetime 2000' },
];

/** The lines that set the level and search the position `fen` for a move. */
export function searchLines(level: ComputerLevel, fen: string): string[] {
  return [`setoption name Skill Level value ${level.skill}`, `position fen ${fen}`, `go ${level.limit}`];
}

/** The engine's answer: a move in square numbers, or none when the side to move has no move. */
export type EngineAnswer = { kind: 'move'; from: number; to: number; promotion?: string } | { kind: 'none' };

/**
 * Reads an engine output line: the answer of a "bestmove" line, or null for every other line
 * (the engine's thinking, or anything the page cannot read, which is ignored rather than played).
 */
export function readBestMove(line: string): EngineAnswer | null {
  const words = line.trim().split(/\s+/);
  if (words[0] !== 'bestmove' || words.length < 2) return null;
  if (words[1] === '(none)' || words[1] === '0000') return { kind: 'none' };
  const match = /^([a-h][1-8])([a-h][1-8])([qrbn]?)$/.exec(words[1]);
  if (!match) return null;
  const answer: EngineAnswer = { kind: 'move', from: squareOfName(match[1]), to: squareOfName(match[2]) };
  if (match[3]) answer.promotion = match[3];
  return answer;
}

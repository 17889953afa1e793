export interface PuzzleStanding { rating: number; provisional: boolean; outcomes: Map<string, boolean>; }
export interface PuzzleRecordStore {
  load(): Promise<PuzzleStanding | null>;                           // null: the server could not be reached (say so)
  keep(puzzleId: string, solved: boolean): Promise<PuzzleStanding | null>; // the standing after this outcome
}

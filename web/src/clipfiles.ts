// The recorded clips as the page serves them: the server serves only lower-case ASCII names,
// so "até.wav" is "clipe-ate.wav" and "E2.wav" is "clipe-e2.wav". The build copies every clip
// under the name this gives, and stops on two clips that would share one.

/** The file name of a clip in the page's folder. */
export function clipFileName(clip: string): string {
  const plain = clip.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
  return `clipe-${plain}`;
}

/** The clips of a sequence ("jogar.wav pb.wav E2.wav"), in order, blanks left out. */
export function clipsOf(sequence: string): string[] {
  return sequence.split(' ').filter((clip) => /^[^\s/\\]+\.wav$/.test(clip));
}

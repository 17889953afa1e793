#!/usr/bin/env bash
# Makes the Brazilian Portuguese clip set from cliptable.tsv: each spoken clip with espeak-ng's
# pt-br voice, each sound with sox's synth, all as 16 kHz mono 16-bit PCM WAV files trimmed of
# leading and trailing silence, so that consecutive clips of a sequence follow without pauses.
# Usage: clipgen.sh [output folder]   (default: resources/clips of this checkout)
# The output is the same on every run (sox's dither is off), so regenerated clips do not churn.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../../resources/clips}"
mkdir -p "$out"
format=(-r 16000 -c 1 -b 16 -e signed-integer)
trim=(silence 1 0.005 0.5% reverse silence 1 0.005 0.5% reverse)
count=0
while IFS=$'\t' read -r name text; do
    [[ -z "$name" || "$name" == \#* ]] && continue
    if [[ -z "$text" ]]; then
        echo "clipgen: $name has no text" >&2
        exit 1
    fi
    if [[ "$text" == sox:* ]]; then
        read -r -a synth <<<"${text#sox:}"
        sox -D -n "${format[@]}" "$out/$name" "${synth[@]}"
    else
        espeak-ng -v pt-br --stdout "$text" | sox -D -t wav - "${format[@]}" "$out/$name" "${trim[@]}"
    fi
    count=$((count + 1))
done <"$here/cliptable.tsv"
echo "clipgen: $count clips in $out"

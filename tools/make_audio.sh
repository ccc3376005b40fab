#!/usr/bin/env bash
# Makes the game's short audio clips into assets/audio/ and writes their lengths into
# assets/audio/clips.json (names already listed there are kept). Run by hand after changing a clip;
# the WAV files are committed, so builds and CI never need these tools.
#   Needs: apt-get install -y espeak-ng sox python3
set -euo pipefail
cd "$(dirname "$0")/.."
out=assets/audio
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for tool in sox espeak-ng python3; do
  command -v "$tool" >/dev/null || { echo "make_audio: $tool is missing (apt-get install -y espeak-ng sox python3)" >&2; exit 1; }
done

# Effects: mono 16-bit 22.05 kHz, normalised below full scale.
fx() { local name=$1; shift; sox -n -r 22050 -c 1 -b 16 "$out/$name.wav" "$@" gain -n -3; }

fx beep      synth 0.25 sine 880 fade q 0.01 0.25 0.06
fx click     synth 0.05 square 1800 fade q 0 0.05 0.045 gain -6 lowpass 3000
fx horn      synth 2.0 sawtooth 277 synth 2.0 sawtooth mix 349 synth 2.0 sawtooth mix 415 gain -8 lowpass 1800 fade q 0.06 2.0 0.3
fx bell      synth 1.4 pluck 1320 synth 1.4 sine mix 1980 fade h 0 1.4 1.35 repeat 1
fx explosion synth 2.4 brownnoise synth 2.4 whitenoise mix gain -8 lowpass 600 fade p 0 2.4 2.3 overdrive 10
fx door      synth 1.2 pinknoise bandpass 900 500 fade q 0.25 1.2 0.5

# Station announcements, spoken: a two-tone chime, then the text, mono 16 kHz.
sox -n -r 16000 -c 1 -b 16 "$tmp/chime.wav" synth 0.3 sine 659 fade h 0 0.3 0.25 : synth 0.4 sine 523 fade h 0 0.4 0.35 gain -n -9
say() {
  local name=$1 text=$2
  espeak-ng -v en-gb -s 170 -w "$tmp/$name.raw.wav" "$text"
  sox "$tmp/$name.raw.wav" -r 16000 -c 1 -b 16 "$tmp/$name.voice.wav" norm -3
  sox "$tmp/chime.wav" "$tmp/$name.voice.wav" "$out/$name.wav"
}
say announcement   "Attention please. A train is arriving at the platform."
say announcement_1 "The next station is Central. Please mind the gap."
say announcement_2 "This train is now arriving. Please stand behind the yellow line."
say announcement_3 "Please let passengers leave the train before boarding."

# Real lengths into the clip table, keeping every entry (and its order) that has no file here.
for f in "$out"/*.wav; do
  printf '%s %s\n' "$(basename "$f" .wav)" "$(sox --i -D "$f")"
done > "$tmp/lengths"
python3 - "$out/clips.json" "$tmp/lengths" <<'PY'
import json, sys
table_path, lengths_path = sys.argv[1], sys.argv[2]
try:
    with open(table_path) as f:
        clips = json.load(f)["clips"]
except FileNotFoundError:
    clips = []
lengths = {}
with open(lengths_path) as f:
    for line in f:
        name, seconds = line.split()
        lengths[name] = round(float(seconds), 3)
for clip in clips:
    if clip["name"] in lengths:
        clip["length"] = lengths.pop(clip["name"])
clips += [{"name": n, "length": s} for n, s in sorted(lengths.items())]
with open(table_path, "w") as f:
    f.write('{\n  "clips": [\n')
    f.write(",\n".join('    {"name": %s, "length": %s}' % (json.dumps(c["name"]), json.dumps(c["length"])) for c in clips))
    f.write("\n  ]\n}\n")
PY
echo "make_audio: wrote $(ls "$out"/*.wav | wc -l) clips into $out"

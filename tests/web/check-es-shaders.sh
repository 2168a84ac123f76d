#!/bin/sh
# The eight shader files and the built-in torus program, turned into GLSL ES 3.00 by the browser
# build's converter, pass glslangValidator (the reference front end) as ES 3.00 sources.
#   check-es-shaders.sh SOURCE_DIR
set -eu
root=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for shader in "$root"/src/*.glsl; do
    python3 "$root/src/web/glsl_es.py" "$shader" "$out/$(basename "$shader")"
done
python3 "$root/src/web/glsl_es.py" --extract "$root/src/gl/DefaultProgramSource.h" "$out"
mv "$out/DefaultProgramSource-0.glsl" "$out/VS_Torus.glsl"
mv "$out/DefaultProgramSource-1.glsl" "$out/FS_Torus.glsl"
count=0
for shader in "$out"/*.glsl; do
    case $(basename "$shader") in VS_*) stage=vert ;; *) stage=frag ;; esac
    head -1 "$shader" | grep -qx '#version 300 es' || { echo "$shader: not an ES 3.00 source"; exit 1; }
    glslangValidator -S "$stage" "$shader"
    count=$((count + 1))
done
[ "$count" -eq 10 ] || { echo "expected 10 shader stages, checked $count"; exit 1; }
echo "$count ES 3.00 shader stages pass glslangValidator"

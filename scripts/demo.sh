#!/usr/bin/env bash
# Installs, builds and opens a wall of cameras.
#
#   scripts/demo.sh                  shows four sample cameras, which it makes with ffmpeg
#   scripts/demo.sh rtsp://... ...   shows these streams, one tile each
#   scripts/demo.sh --recording 1    plays a sample camera's recording, which the keyboard steers
#
# Without a display it runs the wall under Xvfb, prints the path of a screenshot, and ends.
set -euo pipefail
cd "$(dirname "$0")/.."

dist=build/release/dist
demo=$PWD/build/demo
wall_size=1280x720
export QV_MEDIA_DIR=$demo/media

# make_camera <number> <encoder> <picture>
make_camera() {
    [[ -e $QV_MEDIA_DIR/$1.mp4 ]] && return
    ffmpeg -nostdin -v error -y -f lavfi -i "$3:size=640x360:rate=25" -t 10 -pix_fmt yuv420p \
        -vf "drawtext=text='Camera $1  %{pts\:hms}':x=16:y=h-40:fontsize=24:fontcolor=white:box=1:boxcolor=black:boxborderw=6" \
        -c:v "$2" -preset veryfast -g 25 -x265-params log-level=error "$demo/camera.mp4"
    mv "$demo/camera.mp4" "$QV_MEDIA_DIR/$1.mp4"
}

make_cameras() {
    echo "Making sample cameras in $QV_MEDIA_DIR"
    make_camera 1 libx264 testsrc2=alpha=255
    make_camera 2 libx265 mandelbrot=maxiter=200
    make_camera 3 libx264 gradients=speed=0.03:c0=navy:c1=orange:seed=1
    make_camera 4 libx265 testsrc=decimals=1
}

# Waits, for a minute at most, until every tile plays or has failed. Fails itself if no picture came.
wait_for_pictures() {
    local wall=$1 output=$2
    for _ in {1..300}; do
        kill -0 "$wall" 2>/dev/null || break
        awk '/^window/ { tiles = $4 } /^tile/ && !seen[$2]++ { known++ } END { exit !(tiles && known == tiles) }' "$output" && break
        sleep 0.2
    done
    grep '^tile' "$output" >&2
    grep -q 'plays$' "$output" || { echo "No picture came." >&2 && false; }
}

take_screenshot() {
    local output=$demo/wall.txt screenshot=$demo/wall.png result=0
    rm -f "$screenshot"
    : >"$output"
    "$dist/wall" "$@" >"$output" &
    local wall=$!
    wait_for_pictures "$wall" "$output" &&
        ffmpeg -nostdin -v error -f x11grab -draw_mouse 0 -video_size "$wall_size" -i "$DISPLAY" -frames:v 1 "$screenshot" ||
        result=1
    kill "$wall" 2>/dev/null || true
    wait "$wall" && ((result == 0)) && echo "$screenshot"
}

if [[ ${1:-} == --screenshot ]]; then
    take_screenshot "${@:2}"
    exit
fi

scripts/install-packages.sh
cmake --preset release --log-level=WARNING >/dev/null
cmake --build --preset release --target dist -j "${QV_JOBS:-$(nproc)}"
mkdir -p "$QV_MEDIA_DIR"
[[ ${1:-} == *://* ]] || make_cameras

if [[ -n ${DISPLAY:-} ]]; then
    exec "$dist/wall" "$@"
fi
SCREEN_SIZE=$wall_size exec scripts/with-display.sh scripts/demo.sh --screenshot "$@"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the program icon for the hicolor theme from our own pictures: app/vexaron.xpm is
# the 32 x 32 original; 64, 128 and 256 are it enlarged pixel for pixel, 48 is it at one and
# a half times with each output pixel the average of the pixels it covers, and 16 and 24 are
# the hand-drawn app/icons/vexaron-16.xpm and vexaron-24.xpm, since shrinking the original
# loses its grid lines; and app/vexaron.ico, all of them in one file. Needs ImageMagick
# (Debian package imagemagick); run it after changing a picture and commit the PNG files
# and the icon.
set -euo pipefail
app="$(cd "$(dirname "${BASH_SOURCE[0]}")/../app" && pwd)"

render() {  # size, source, ImageMagick resize options...
    local size=$1 source=$2
    shift 2
    mkdir -p "$app/icons/${size}x${size}"
    # -strip leaves out time stamps, so an unchanged picture gives an unchanged file.
    convert "$source" "$@" -strip "PNG32:$app/icons/${size}x${size}/vexaron.png"
}

render 16 "$app/icons/vexaron-16.xpm"
render 24 "$app/icons/vexaron-24.xpm"
render 32 "$app/vexaron.xpm"
render 48 "$app/vexaron.xpm" -filter box -resize 48x48
for size in 64 128 256; do
    render "$size" "$app/vexaron.xpm" -filter point -resize "${size}x${size}"
done

# The Windows program's icon holds the same pictures, so that the taskbar, Explorer and the
# title bars of other programs' dialogs pick a sharp one at every scale; 256 is stored as PNG.
convert "$app/icons/16x16/vexaron.png" "$app/icons/24x24/vexaron.png" \
    "$app/icons/32x32/vexaron.png" "$app/icons/48x48/vexaron.png" \
    "$app/icons/64x64/vexaron.png" "$app/icons/256x256/vexaron.png" -strip "$app/vexaron.ico"

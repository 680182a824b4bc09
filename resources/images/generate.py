"""Writes the editor's images as SVG files, each at the pixel size at which it is to be rendered."""

import argparse
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # Keeps the source folder clean, so it must precede the imports below.

import backgrounds
import buttons
import displays
import icons
import knobs
import panels
from curves import read_curves


def all_images(curves):
    yield from backgrounds.images(curves)
    yield from displays.images(curves)
    yield from knobs.images()
    yield from buttons.images()
    yield from icons.images()
    yield from panels.images()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    commands = parser.add_subparsers(dest="command", required=True)
    commands.add_parser("list", help="print the images' file names, without extension")
    write = commands.add_parser("write", help="write the SVG files")
    write.add_argument("table", type=Path, help="the table of the parameters' curves")
    write.add_argument("folder", type=Path)
    arguments = parser.parse_args()

    if arguments.command == "list":
        print("\n".join(image.file_stem for image in all_images(curves=None)))
        return
    arguments.folder.mkdir(parents=True, exist_ok=True)
    for image in all_images(read_curves(arguments.table)):
        (arguments.folder / f"{image.file_stem}.svg").write_text(image.svg(), encoding="utf-8")


if __name__ == "__main__":
    main()

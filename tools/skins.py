#!/usr/bin/env python3
"""Writes the hero's skin atlases content/art/skin_*.json.

The rex pieces are drawn once, in the green of content/art/skin_green.json (tools/hero_sets.py
reshapes them into the dilo and archaeo sets there); the other skins
repaint them with their palettes, so a change to a piece reaches every skin. Run it after editing
skin_green.json:  tools/skins.py
"""
import json
import pathlib

ART = pathlib.Path(__file__).resolve().parent.parent / "content" / "art"

# Green colour -> the skin's colour. Colours not listed (eyes, teeth, claws, mouth) stay.
PALETTES = {
    "skin_crimson": {"#58c43a": "#d8453c", "#3a9a2a": "#9e2b2b", "#3f9a2c": "#a32f2d",
                     "#2d7a20": "#7a1f22", "#d9f27c": "#ffd09a", "#b5d35a": "#eaa66c",
                     "#f2a93b": "#ffd24a", "#c9772a": "#d9a21f", "#3fb6c9": "#f2e6d0", "#2e7d8f": "#c8b89a"},
    "skin_frost": {"#58c43a": "#72c8f2", "#3a9a2a": "#3a8ec2", "#3f9a2c": "#3f93c6",
                   "#2d7a20": "#2a6c9c", "#d9f27c": "#eafaff", "#b5d35a": "#bfe4f6",
                   "#f2a93b": "#c65be0", "#c9772a": "#8e3aa8", "#3fb6c9": "#ffffff", "#2e7d8f": "#cfe6f2"},
    "skin_gold": {"#58c43a": "#f2c230", "#3a9a2a": "#c8921c", "#3f9a2c": "#cc981e",
                  "#2d7a20": "#9c6e12", "#d9f27c": "#fff3ac", "#b5d35a": "#f0d672",
                  "#f2a93b": "#d84a3a", "#c9772a": "#9e2b2b", "#3fb6c9": "#6a3fc9", "#2e7d8f": "#4a2a8f"},
}
TITLES = {"skin_crimson": "crimson", "skin_frost": "frost blue", "skin_gold": "gold"}


def strip_comments(text):
    return "\n".join(line for line in text.split("\n") if not line.strip().startswith("//"))


def repaint(value, palette):
    if isinstance(value, dict):
        return {k: repaint(v, palette) for k, v in value.items()}
    if isinstance(value, list):
        return [repaint(v, palette) for v in value]
    if isinstance(value, str) and value.lower() in palette:
        return palette[value.lower()]
    return value


def main():
    green = json.loads(strip_comments((ART / "skin_green.json").read_text()))
    for name, palette in PALETTES.items():
        atlas = repaint(green, palette)
        header = (f"// The hero's {TITLES[name]} skin: every piece of the green skin repainted.\n"
                  "// Written by tools/skins.py from skin_green.json; edit that file and run it again.\n")
        (ART / f"{name}.json").write_text(header + json.dumps(atlas, indent=1) + "\n")


if __name__ == "__main__":
    main()

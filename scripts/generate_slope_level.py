#!/usr/bin/env python3
"""Writes assets/resources/Levels/level_1.json, the level "Slope", from the shape below.

Authoring only: the build never runs this; the JSON it writes is committed. Run it from the
repository root after changing the shape: python3 scripts/generate_slope_level.py
"""

import json
import math
import os
import re

OUT = os.path.join("assets", "resources", "Levels", "level_1.json")

CELL = 9.0  # metres between height samples
RESOLUTION = 129  # samples per side: 128 cells, 1152 m
ORIGIN_X = -CELL * (RESOLUTION - 1) / 2  # the field is centred on x = 0
ORIGIN_Z = -48.0  # a flat top behind the slingshot
TOP = 260.0  # height of the top
BOTTOM = 20.0  # height of the run-out
SLOPE_START = 20.0  # the hill starts falling here
SLOPE_END = 1020.0  # and reaches the run-out just past the finish
FINISH_Z = 1000.0


def smoothstep(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3.0 - 2.0 * t)


def profile(z):
    """The hill along its centre line: a flat top, a long fall, a flat run-out."""
    t = (z - SLOPE_START) / (SLOPE_END - SLOPE_START)
    # Mostly linear, eased at both ends so the top and the run-out join without a kink.
    eased = 0.7 * t + 0.3 * smoothstep(t) if 0.0 <= t <= 1.0 else max(0.0, min(1.0, t))
    return TOP - (TOP - BOTTOM) * eased


def height(x, z):
    h = profile(z)
    if SLOPE_START < z < SLOPE_END:
        # Gentle bumps across the run, fading in and out with the slope.
        fade = smoothstep((z - SLOPE_START) / 80.0) * smoothstep((SLOPE_END - z) / 80.0)
        h += fade * (1.4 * math.sin(z / 23.0) + 0.8 * math.sin(z / 9.5 + x / 31.0) + 0.5 * math.cos(x / 17.0))
    # Banks on both sides keep the run inside the playable width.
    side = abs(x) - 170.0
    if side > 0.0:
        h += 30.0 * (side / 100.0) ** 2
    return h


def ground(x, z):
    return round(height(x, z), 1)


def ramp(name, z0, width, length, thickness, kick_degrees):
    """A ramp box whose top starts flush with the ground at z0 and rises `kick_degrees` above
    the local slope. Rotation about x: positive pitches the +z end down."""
    slope = (height(0.0, z0 - 4.0) - height(0.0, z0 + 4.0)) / 8.0
    pitch = math.degrees(math.atan(slope)) - kick_degrees
    a = math.radians(pitch)
    # The top's near edge in the box's own frame, turned into the level's frame.
    ly, lz = thickness / 2.0, -length / 2.0
    wy = ly * math.cos(a) - lz * math.sin(a)
    wz = ly * math.sin(a) + lz * math.cos(a)
    near_y = height(0.0, z0) + 0.05
    return {
        "name": name,
        "position": [0.0, round(near_y - wy, 3), round(z0 - wz, 3)],
        "rotation": [round(pitch, 3), 0.0, 0.0],
        "size": [width, thickness, length],
        "layer": "Ground",
        "surface": "Ice",
    }


def on_ground(x, z, lift=0.0):
    return [x, round(height(x, z) + lift, 2), z]


def main():
    heights = []
    for row in range(RESOLUTION):
        z = ORIGIN_Z + row * CELL
        for column in range(RESOLUTION):
            x = ORIGIN_X + column * CELL
            heights.append(ground(x, z))
    low = min(heights)

    level = {
        "format": 1,
        "id": "5e1a7c3e-0b2d-4c61-9a57-2f0d3b8e6a11",
        "name": "Slope",
        "width": 256,
        "renderDistance": 1000,
        "car": None,
        "checkpoints": [250, 500, 750],
        "slingshot": {"position": on_ground(0.0, 0.0)},
        "finish": {
            "line": {"position": on_ground(0.0, FINISH_Z)},
            "confetti": [{"position": on_ground(x, FINISH_Z + 6.0)} for x in (-16.0, -8.0, 0.0, 8.0, 16.0)],
            "fireworks": [
                {"position": on_ground(x, FINISH_Z + 12.0, 20.0), "explosionDelay": delay}
                for x, delay in ((-20.0, 1.2), (0.0, 1.4), (20.0, 1.6))
            ],
        },
        "fog": {
            "enabled": True,
            "color": "#DCE6F0",
            "density": 0.004,
            "onFinishDistance": 100,
            "onFinishThreshold": 1000,
        },
        "ground": {
            "terrain": {
                "position": [ORIGIN_X, 0.0, ORIGIN_Z],
                "cellSize": CELL,
                "resolution": RESOLUTION,
                "layer": "Default",
                "surface": "Snow",
                "heights": heights,
            },
            "boxes": [
                ramp("Jump 1", 330.0, 24.0, 14.0, 3.0, 14.0),
                ramp("Jump 2", 680.0, 30.0, 18.0, 3.0, 18.0),
            ],
        },
        "splines": [
            {"name": "Racing Line", "points": [on_ground(0.0, z, 0.5) for z in range(0, 1001, 100)]},
        ],
        "entities": [
            {
                "type": "Group",
                "name": "Checkpoints",
                "children": [
                    {
                        "type": "Marker",
                        "name": "Checkpoint %d" % (i + 1),
                        "id": guid,
                        "position": on_ground(0.0, z),
                    }
                    for i, (z, guid) in enumerate(
                        (
                            (250.0, "b3f1e2d4-5a6b-4c7d-8e9f-0a1b2c3d4e51"),
                            (500.0, "b3f1e2d4-5a6b-4c7d-8e9f-0a1b2c3d4e52"),
                            (750.0, "b3f1e2d4-5a6b-4c7d-8e9f-0a1b2c3d4e53"),
                        )
                    )
                ],
            },
            {
                "type": "Group",
                "name": "Finish Area",
                "position": on_ground(0.0, FINISH_Z),
                "children": [
                    {
                        "type": "Trigger",
                        "name": "Finish Approach",
                        "position": [0.0, 5.0, -40.0],
                        "params": {"size": [160.0, 20.0, 10.0], "mask": ["Player"]},
                    },
                    {
                        "type": "Box",
                        "name": "Finish Post Left",
                        "position": [-30.0, 4.0, 0.0],
                        "params": {"size": [1.0, 8.0, 1.0], "layer": "Prop"},
                    },
                    {
                        "type": "Box",
                        "name": "Finish Post Right",
                        "position": [30.0, 4.0, 0.0],
                        "params": {"size": [1.0, 8.0, 1.0], "layer": "Prop"},
                    },
                    {
                        "type": "Group",
                        "name": "Finish Lights",
                        "active": False,
                        "children": [
                            {"type": "Marker", "name": "Finish Light %d" % (i + 1), "position": [x, 8.5, 0.0]}
                            for i, x in enumerate((-30.0, -10.0, 10.0, 30.0))
                        ],
                    },
                ],
            },
        ],
        "bindings": [
            {"source": "Finish Approach", "event": "Entered", "target": "Finish Lights", "operation": "Activate"},
        ],
    }

    text = json.dumps(level, indent=2)
    # Short lists of numbers and strings (vectors, masks) on one line.
    text = re.sub(r"\[\s*((?:[-0-9.e]+|\"[^\"\n]*\")(?:,\s*(?:[-0-9.e]+|\"[^\"\n]*\")){0,5})\s*\]",
                  lambda m: "[" + re.sub(r",\s*", ", ", m.group(1)) + "]", text)
    # One terrain row per line keeps the file readable and its diffs small.
    row_texts = []
    for row in range(RESOLUTION):
        values = heights[row * RESOLUTION:(row + 1) * RESOLUTION]
        row_texts.append("        " + ", ".join(format(v, "g") for v in values))
    heights_text = "[\n" + ",\n".join(row_texts) + "\n      ]"
    start = text.index('"heights": [')
    end = text.index("]", start) + 1
    text = text[:start] + '"heights": ' + heights_text + text[end:]
    header = (
        "// The level \"Slope\": a long snowy hill along +z, from the slingshot at z = 0 to the\n"
        "// finish at z = 1000. Written by scripts/generate_slope_level.py; edit the script and\n"
        "// run it again rather than editing this file. Lowest terrain sample: %g m.\n" % low
    )
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(header + text + "\n")


if __name__ == "__main__":
    main()

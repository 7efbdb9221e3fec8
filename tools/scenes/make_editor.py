#!/usr/bin/env python3
"""Writes data/scenes/Editor.json, the level editor's screen (`lasso edit`), and
data/editor/play_overlay.json, the button back to the editor over the played level.

Run from anywhere: python3 tools/scenes/make_editor.py. The camera shows the game's visible world
(x in [-2.8, 2.8], y in [-4, 6], framed by a dashed line) a little smaller than the game does, with
room above it for the tool bar and below it for the palette; the side strips hold the turn and size
buttons. The canvas is laid out in canvas units of the 1080x1920 portrait reference. Names of
objects journeys click (EditorPlay, EditorSave, ...) must stay.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_gameplay import (DIM, OUTLINE, UI, WHITE, backdrop_shapes, image, node, rect, text)  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "data", "scenes", "Editor.json")
OVERLAY = os.path.join(ROOT, "data", "editor", "play_overlay.json")

# The camera: the game's world [-4, 6] tall, with 1.3 units above for the tool bar and 1.7 below
# for the palette.
CAMERA_Y, CAMERA_SIZE = 0.8, 6.5
PPU = 1920 / (2 * CAMERA_SIZE)  # canvas units a world unit
BOTTOM = CAMERA_Y - CAMERA_SIZE  # the world's y at the canvas's bottom edge
PALETTE_COLUMNS = 7
PALETTE_CELL = (1.04, 0.82)
PALETTE_TILE = (0.98, 0.76)
PALETTE_ORIGIN = (-3.12, -4.44)
CANVAS_ORDER = 100


def canvas_point(x, y):
    return (540 + x * PPU, (y - BOTTOM) * PPU)


def button(name, sprite, pos, size, call, caption=None, size_text=40, caption_uid=None):
    """A pressable picture at canvas position `pos` (from the bottom left) that calls the editor."""
    kids = []
    if caption is not None:
        kids.append(node(name + "Caption", rect(stretch=True),
                         [text(caption, size_text, WHITE, outline="#00000040", bold=True)], uid=caption_uid))
    return node(name, rect((0, 0), pos, size, hit=True),
                [image(UI + sprite, preserveAspect=False),
                 {"type": "Button", "onClick": [{"target": "#editor", "call": call}]}], kids)


def label(name, value, pos, size, font, uid, align=None):
    return node(name, rect((0, 0), pos, size), [text(value, font, WHITE, outline=OUTLINE, align=align)], uid=uid)


def toolbar():
    top, second = 1920 - 50, 1920 - 144
    row = [("EditorUndo", "Undo", "Undo", "button_grey"), ("EditorRedo", "Redo", "Redo", "button_grey"),
           ("EditorCopy", "Copy", "Duplicate", "button_grey"), ("EditorDelete", "Delete", "Delete", "button_red"),
           ("EditorPlay", "Play", "Play", "button_green"), ("EditorSave", "Save", "Save", "button_blue")]
    kids = [node("ToolbarBack", rect((0, 1), (540, -96), (1080, 192)), [image(color=DIM)])]
    for i, (name, caption, call, sprite) in enumerate(row):
        kids.append(button(name, sprite, (95 + i * 178, top), (170, 84), call, caption, 42))
    kids += [
        button("EditorTimeDown", "button_grey", (45, second), (70, 78), "TimeDown", "-", 50),
        label("EditorTime", "20 s", (165, second), (160, 70), 42, "timeText"),
        button("EditorTimeUp", "button_grey", (285, second), (70, 78), "TimeUp", "+", 50),
        button("EditorInkDown", "button_grey", (365, second), (70, 78), "InkDown", "-", 50),
        label("EditorInk", "Ink 300", (490, second), (170, 70), 40, "inkText"),
        button("EditorInkUp", "button_grey", (615, second), (70, 78), "InkUp", "+", 50),
        button("EditorWorld", "button_orange", (765, second), (200, 78), "NextWorld", "Night", 38, caption_uid="worldText"),
        button("EditorGrid", "button_grey", (970, second), (200, 78), "ToggleGrid", "Grid on", 38, caption_uid="gridText"),
    ]
    return kids


def side_buttons():
    left = [("EditorTurnLeft", "Turn\nleft", "TurnLeft"), ("EditorTurnRight", "Turn\nright", "TurnRight"),
            ("EditorBigger", "Bigger", "Bigger"), ("EditorSmaller", "Smaller", "Smaller")]
    kids = [button(name, "button_grey", (63, 1560 - i * 120), (116, 104), call, caption, 28)
            for i, (name, caption, call) in enumerate(left)]
    kids.append(button("EditorNew", "button_blue", (1017, 1560), (116, 104), "NewLevel", "New\nlevel", 28))
    return kids


def palette_captions(pieces):
    kids = []
    for i, p in enumerate(pieces):
        cx = PALETTE_ORIGIN[0] + (i % PALETTE_COLUMNS) * PALETTE_CELL[0]
        cy = PALETTE_ORIGIN[1] - (i // PALETTE_COLUMNS) * PALETTE_CELL[1]
        x, y = canvas_point(cx, cy - PALETTE_TILE[1] / 2 + 0.11)
        kids.append(node("Palette" + p["kind"].capitalize(), rect((0, 0), (x, y), (PALETTE_TILE[0] * PPU - 8, 34)),
                         [text(p["label"], 26, WHITE, outline=OUTLINE, bold=True)]))
    return kids


def palette_tiles(pieces):
    shapes = [{"type": "roundedRect", "size": [7.4, 1.72], "cornerRadius": 0.0, "offset": [0, -4.86],
               "color": "#0b1222d0"}]
    for i in range(len(pieces)):
        cx = PALETTE_ORIGIN[0] + (i % PALETTE_COLUMNS) * PALETTE_CELL[0]
        cy = PALETTE_ORIGIN[1] - (i // PALETTE_COLUMNS) * PALETTE_CELL[1]
        shapes.append({"type": "roundedRect", "size": list(PALETTE_TILE), "cornerRadius": 0.1, "offset": [cx, cy],
                       "color": "#ffffff24"})
    return {"name": "PaletteTiles", "components": [{"type": "ShapeRenderer", "sortingOrder": -5, "shapes": shapes}]}


def dashed(name, uid, points, color, width, order, tile=0.25):
    o = {"name": name, "components": [
        {"type": "LineRenderer", "positions": points, "startWidth": width, "endWidth": width,
         "colorGradient": [color], "textureMode": "Tile", "sortingOrder": order,
         "materials": [{"name": name, "pattern": "dashes", "color": "#ffffff", "tileLength": tile}]}]}
    if uid:
        o["id"] = uid
    return o


def world_objects(pieces):
    screen = [[-2.8, -4], [2.8, -4], [2.8, 6], [-2.8, 6], [-2.8, -4]]
    return [
        {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, CAMERA_Y], "components": [
            {"type": "Camera", "orthographicSize": CAMERA_SIZE, "backgroundColor": "#24324a"}]},
        {"id": "backdrop", "name": "Backdrop", "position": [0, 1.0], "components": [
            {"type": "ShapeRenderer", "sortingOrder": -10, "shapes": backdrop_shapes()},
            {"type": "WorldBackdrop", "camera": "#camera", "picture": "#backdrop"}]},
        {"id": "eventSystem", "name": "EventSystem", "components": [{"type": "EventSystem"}]},
        dashed("ScreenEdge", None, screen, "#ffffffa0", 0.03, 20),
        # Above this line the game's HUD covers the level.
        dashed("HudLine", None, [[-2.8, 4.8], [2.8, 4.8]], "#ffffff50", 0.02, 20, 0.15),
        {"id": "anchor", "name": "Anchor", "position": [0, -3.4], "components": [
            {"type": "ShapeRenderer", "sortingOrder": 6, "shapes": [
                {"type": "circle", "radius": 0.2, "color": "#3a2a1a"},
                {"type": "circle", "radius": 0.13, "color": "#c98b3c"},
                {"type": "circle", "radius": 0.05, "color": "#3a2a1a"}]}]},
        {"id": "level", "name": "Level"},
        palette_tiles(pieces),
        {"id": "palette", "name": "Palette"},
        {"id": "selection", "name": "Selection", "components": [
            {"type": "LineRenderer", "startWidth": 0.04, "endWidth": 0.04, "colorGradient": ["#ffd166"],
             "sortingOrder": 30}]},
        dashed("Path", "path", [], "#ff8c42", 0.05, 29, 0.2),
        dashed("Ghost", "ghost", [], "#ffffffc0", 0.07, 28, 0.3),
        {"id": "turnHandle", "name": "TurnHandle", "active": False, "components": [
            {"type": "ShapeRenderer", "sortingOrder": 31, "shapes": [
                {"type": "circle", "radius": 0.15, "color": "#ffd166"},
                {"type": "circle", "radius": 0.15, "fill": False, "outlineWidth": 0.04, "color": "#3a2a1a"}]}]},
        {"id": "sizeHandle", "name": "SizeHandle", "active": False, "components": [
            {"type": "ShapeRenderer", "sortingOrder": 31, "shapes": [
                {"type": "roundedRect", "size": [0.26, 0.26], "cornerRadius": 0.04, "color": "#ffd166"},
                {"type": "roundedRect", "size": [0.26, 0.26], "cornerRadius": 0.04, "fill": False,
                 "outlineWidth": 0.04, "color": "#3a2a1a"}]}]},
        {"id": "editor", "name": "Editor", "components": [
            {"type": "EditorView", "camera": "#camera", "backdrop": "#backdrop", "levelHolder": "#level",
             "paletteHolder": "#palette", "anchor": "#anchor", "selection": "#selection", "path": "#path", "ghost": "#ghost",
             "turnHandle": "#turnHandle", "sizeHandle": "#sizeHandle", "title": "#title", "status": "#status",
             "timeText": "#timeText", "pieceText": "#pieceText", "proofText": "#proofText", "inkText": "#inkText", "gridText": "#gridText", "worldText": "#worldText",
             "paletteColumns": PALETTE_COLUMNS, "paletteOrigin": list(PALETTE_ORIGIN),
             "paletteCell": list(PALETTE_CELL), "paletteTile": list(PALETTE_TILE)}]},
    ]


def canvas(pieces):
    kids = toolbar() + side_buttons() + palette_captions(pieces) + [
        label("EditorTitle", "Level 1", (540, 1690), (820, 56), 44, "title"),
        label("EditorStatus", "", (540, 1636), (820, 44), 32, "status"),
        label("EditorPiece", "", (540, 1592), (820, 40), 30, "pieceText"),
        label("EditorProof", "", (540, 1552), (820, 40), 30, "proofText"),
    ]
    return {"id": "canvas", "name": "Canvas", "layer": "UI", "components": [
        {"type": "RectTransform", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0,
         "sortingOrder": CANVAS_ORDER},
        {"type": "CanvasScalerUI"}, {"type": "GraphicRaycaster"}], "children": kids}


def play_overlay():
    """Over the played level: back to the editor, above the skip button (the player stands at the left)."""
    back = node("EditorBack", rect((1, 0), (-150, 235), (250, 100), hit=True),
                [image(UI + "button_blue", preserveAspect=False),
                 {"type": "Button", "onClick": [{"target": "#return", "call": "Back"}]}],
                [node("EditorBackCaption", rect(stretch=True),
                      [text("<b>EDITOR</b>", 50, WHITE, outline="#00000040")])])
    return {"id": "return", "name": "EditorOverlay", "layer": "UI", "components": [
        {"type": "RectTransform", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0, "sortingOrder": 150},
        {"type": "CanvasScalerUI"}, {"type": "GraphicRaycaster"}, {"type": "EditorReturn"}], "children": [back]}


def main():
    with open(os.path.join(ROOT, "data", "levels", "pieces.json")) as f:
        pieces = json.load(f)["pieces"]
    objects = world_objects(pieces) + [canvas(pieces)]
    lines = ["{", '  "name": "Editor",', '  "objects": [', ",\n".join("    " + json.dumps(o, ensure_ascii=False) for o in objects),
             "  ]", "}"]
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")
    os.makedirs(os.path.dirname(OVERLAY), exist_ok=True)
    with open(OVERLAY, "w") as f:
        f.write(json.dumps(play_overlay(), ensure_ascii=False, indent=1) + "\n")
    print("wrote", os.path.relpath(OUT, ROOT), "and", os.path.relpath(OVERLAY, ROOT))


if __name__ == "__main__":
    main()

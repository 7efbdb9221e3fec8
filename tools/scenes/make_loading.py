#!/usr/bin/env python3
"""Writes data/scenes/Loading.json, the first scene of a player's launch: the game's title, the
character in a random skin of the catalogue, the progress bar the Loading component fills on its
timeline before it loads "GamePlay", and the connectivity gate. Also writes data/build.json, the
scenes in build order (the start scene first, the game scene at position 1).

Run from anywhere: python3 tools/scenes/make_loading.py. The look is the game scene's (its helpers,
colours and sprites, from make_gameplay.py); the canvas is laid out in units of the 1080x1920
portrait reference.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_gameplay as gp  # noqa: E402
from connectivity_gate import gate_canvas  # noqa: E402

ROOT = gp.ROOT
OUT = os.path.join(ROOT, "data", "scenes", "Loading.json")
BUILD = os.path.join(ROOT, "data", "build.json")
SCENES = ["Loading", "GamePlay"]


def skins():
    """Every character skin of the shop's catalogue, in catalogue order."""
    with open(os.path.join(ROOT, "data", "shop", "characters.json")) as f:
        return [item["skinId"] for item in json.load(f)["data"]]


def world_objects():
    return [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.0], "components": [
            {"type": "Camera", "orthographicSize": 5.0, "backgroundColor": "#24324a"}]},
        {"name": "Backdrop", "position": [0, 1.0], "components": [
            {"type": "ShapeRenderer", "sortingOrder": -10, "shapes": gp.backdrop_shapes()}]},
        {"id": "eventSystem", "name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Loading", "components": [
            {"type": "Loading", "loading": "#loadingBar", "charactor": "#loadingCharacter", "skins": skins()}]},
    ]


def canvas():
    mid = (0.5, 0.5)
    bar = gp.node("LoadingBar", gp.rect(mid, (0, -560), (720, 64)), [
        gp.image(gp.UI + "progress_bg"), {"type": "Slider", "fillRect": "#loadingFill"}], [
        gp.node("LoadingFill", gp.rect(stretch=True), [gp.image(gp.UI + "progress_fill")], uid="loadingFill")],
        uid="loadingBar")
    kids = [
        gp.node("Title", gp.rect(mid, (0, 560), (900, 260)), [], [
            gp.node("TitleShadow", gp.rect(stretch=True), [gp.text("LASSO", 230, "#0b1222a0", bold=True)]),
            gp.node("TitleText", gp.rect(mid, (0, 12), (900, 260)),
                    [gp.text("LASSO", 230, "#ffd166", outline="#7a3e12", bold=True)])]),
        gp.node("Tagline", gp.rect(mid, (0, 370), (900, 90)),
                [gp.text("Loop every <color=#7fe3f0>gem</color>, leave the <color=#ff9b7a>trash</color>!", 52,
                         gp.WHITE, outline=gp.OUTLINE)]),
        gp.node("Stage", gp.rect(mid, (0, -210), (620, 600)), [gp.image(gp.SHOP + "stage", preserveAspect=True)]),
        gp.node("LoadingCharacter", gp.rect(mid, (0, -400), (560, 560), pivot=(0.5, 0)), [
            {"type": "SkeletonGraphic", "skeletonData": "skeletons/character.json", "initialSkin": "boy",
             "animationName": "run", "loop": True, "scale": 250},
            {"type": "BaseGraphicSpine", "skeletonGraphic": "#loadingCharacter", "idleAnim": "idle",
             "runAnim": "run", "winAnim": "win", "loseAnim": "lose", "jumpAnim": "jump"}],
            uid="loadingCharacter"),
        bar,
        gp.node("LoadingCaption", gp.rect(mid, (0, -660), (700, 80)),
                [gp.text("Loading...", 50, "#ffffffd0", outline=gp.OUTLINE, bold=True)]),
    ]
    root = {"id": "canvas", "name": "Canvas", "layer": "UI", "components": [
        {"type": "RectTransform", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0,
         "sortingOrder": gp.CANVAS_ORDER},
        {"type": "CanvasScalerUI"}, {"type": "GraphicRaycaster"}],
        "children": kids}
    return [root, gate_canvas()]


def write_scene(name, objects, path):
    lines = ["{", '  "name": "%s",' % name, '  "objects": [']
    lines.append(",\n".join("    " + json.dumps(o, ensure_ascii=False) for o in objects))
    lines += ["  ]", "}"]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote", os.path.relpath(path, ROOT))


def main():
    write_scene("Loading", world_objects() + canvas(), OUT)
    with open(BUILD, "w") as f:
        json.dump({"comment": "The scenes in build order: the start scene first. Written by "
                              "tools/scenes/make_loading.py.", "scenes": SCENES}, f, indent=2)
        f.write("\n")
    print("wrote", os.path.relpath(BUILD, ROOT))


if __name__ == "__main__":
    main()

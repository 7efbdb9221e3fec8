"""What the game scene tells the player beyond the rules: under the lose notice, why the attempt was
lost (UI_InGame.loseReasonText), and on the HUD the tutorial's one line of advice (TutoHint).

make_gameplay.py calls add_advice(scene) once, on the finished scene.
"""


def _walk(objects):
    for o in objects:
        yield o
        yield from _walk(o.get("children", []))


def _find(scene, uid=None, name=None):
    for o in _walk(scene["objects"]):
        if (uid and o.get("id") == uid) or (name and o.get("name") == name):
            return o
    raise KeyError(uid or name)


def _label(name, anchor, pos, size, value, font, color, uid, active=True):
    o = {"id": uid, "name": name, "layer": "UI", "components": [
        {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
         "anchoredPosition": list(pos), "sizeDelta": list(size)},
        {"type": "Text", "text": value, "bold": True, "fontSize": font, "color": color,
         "outlineColor": "#1b2438", "outlineWidth": 4}]}
    if not active:
        o["active"] = False
    return o


def add_advice(scene):
    # Under the frame with the crying character (it ends 22 above the card's centre), over the lose
    # screen's buttons (SKIP's top is 345 below it): the title and its rain cloud fill the room above.
    lose = _find(scene, uid="loseNoti")
    lose["children"].insert(2, _label("LoseReasonText", (0.5, 0.5), (0, -80), (960, 110), "Time's up!", 64,
                                      "#ffd166", "loseReasonText"))
    ui = next(c for c in _find(scene, uid="uiInGame")["components"] if c["type"] == "UI_InGame")
    ui["loseReasonText"] = "#loseReasonText"
    # The hint sits below the timer row and the ink bar, over the top of the play area.
    hud = _find(scene, name="HUD")
    hud["children"].append({"name": "TutoHintBox", "layer": "UI", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "anchoredPosition": [0, -300],
         "sizeDelta": [0, 90]},
        {"type": "TutoHint", "label": "#tutoHintText"}], "children": [
        _label("TutoHintText", (0.5, 0.5), (0, 0), (1000, 90), "", 50, "#ffffff", "tutoHintText", active=False)]})

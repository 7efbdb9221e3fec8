"""The connectivity gate's overlay, shared by the scene generators: a canvas of its own above
everything else, hidden until CheckInternet finds no network. It then covers the screen, takes every
tap and offers RETRY, which shows the spinner for a second; the back key asks whether to leave the
game, as it does on the game's screens.

    from connectivity_gate import gate_canvas
    objects.append(gate_canvas(click_sound=True))   # in a scene with a SoundController "#sound"
"""
import make_gameplay as gp

GATE_ORDER = 900  # above the game's canvas (100) and its flying coins and confetti (250)
APP = "sprites/app.json#"


def gate_button(name, sprite, anchor, pos, size, actions, caption, caption_size, click_sound):
    """A button of the gate: the click sound only in a scene that has the game's SoundController."""
    on_click = ([gp.click("sound", "PlayButtonSound")] if click_sound else []) + actions
    b = gp.node(name, gp.rect(anchor, pos, size, hit=True),
                [gp.image(gp.UI + sprite), {"type": "Button", "onClick": on_click}], [
        gp.node(name.replace("Button", "") + "Caption", gp.rect(stretch=True),
                [gp.text(caption, caption_size, gp.WHITE, outline="#00000040", bold=True)])])
    b["children"][0]["components"][0]["anchoredPosition"] = [0, 6]
    return b


def exit_question(click_sound):
    """The back key's question while the gate blocks, drawn as the game's own exit panel."""
    body = [
        gp.node("GateExitQuestion", gp.rect((0.5, 0.5), (0, 40), (700, 160)),
                [gp.text("Leave the game?", 64, gp.CARD_TEXT, bold=True)]),
        gate_button("GateExitYes", "button_red", (0.5, 0), (-170, 110), (300, 130), [gp.click("gate", "ExitGame")],
                    "YES", 60, click_sound),
        gate_button("GateExitNo", "button_green", (0.5, 0), (170, 110), (300, 130),
                    [gp.click("gate", "ShowExitPanel", False)], "NO", 60, click_sound),
    ]
    return gp.modal("GateExitPanel", "gateExit", "EXIT", body, card_size=(820, 560), active=False)


def gate_canvas(click_sound=False):
    card = (0.5, 0.5)
    retry = gate_button("RetryButton", "button_green", (0.5, 0), (0, 140), (480, 150), [gp.click("gate", "Retry")],
                        "RETRY", 76, click_sound)
    card_node = gp.node("GateCard", gp.rect(card, (0, 40), (820, 900), hit=True), [gp.image(gp.UI + "panel")], [
        gp.node("GateHeader", gp.rect((0.5, 1), (0, -70), (740, 120)), [gp.image(gp.UI + "panelHeader")], [
            gp.node("GateTitle", gp.rect(stretch=True),
                    [gp.text("NO INTERNET", 64, gp.WHITE, outline="#00000030", bold=True)])]),
        gp.node("GateIcon", gp.rect(card, (0, 150), (230, 230)), [gp.image(APP + "no_network", preserveAspect=True)]),
        gp.node("GateMessage", gp.rect(card, (0, -45), (720, 90)),
                [gp.text("No internet connection", 60, gp.CARD_TEXT, bold=True)]),
        gp.node("GateHint", gp.rect(card, (0, -150), (680, 110)),
                [gp.text("Check your Wi-Fi or mobile data, then try again.", 42, "#8a6f58")]),
        retry])
    spinner = gp.node("GateSpinner", gp.rect(card, (0, -490), (130, 130)), [
        gp.image(APP + "spinner0", preserveAspect=True),
        {"type": "FrameAnimation", "frames": [APP + "spinner%d" % k for k in range(8)], "framesPerSecond": 12,
         "ignoreTimeScale": True}], [
        gp.node("GateChecking", gp.rect((0.5, 0), (0, -50), (500, 70)),
                [gp.text("Checking...", 44, "#ffffffc0", bold=True)])], uid="gateSpinner")
    gate = gp.node("NoInternet", gp.rect(stretch=True, hit=True), [
        gp.image(color="#0b1222"),  # opaque: nothing of the screen below shows through its texts
        {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
        {"type": "CheckInternet", "cg": "#gate", "CheckingCycle": 1, "loadingSpiner": "#gateSpinner",
         "exitPanel": "#gateExit"}],
        [card_node, spinner, exit_question(click_sound)], uid="gate")
    return {"id": "gateCanvas", "name": "GateCanvas", "layer": "UI", "components": [
        {"type": "RectTransform", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0,
         "sortingOrder": GATE_ORDER},
        {"type": "CanvasScalerUI"}, {"type": "GraphicRaycaster"}],
        "children": [gate]}

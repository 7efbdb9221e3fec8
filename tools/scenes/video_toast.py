"""The note a button shows when it asked for a rewarded video and none plays (none could be shown, or
the remote configuration has switched videos off): its own canvas
above the game's (below the ads, which draw their own overlay), a dark pill low on the screen that
fades in and out and never takes a tap. It hides no button either: it takes the first of PLACES
where it lies over none (under the end screens' buttons, above the in-game SKIP, over the shop's
preview when the lists and the video button fill the foot of the screen). make_gameplay.py adds it with add_video_toast(objects)."""

TOAST_ORDER = 300  # above the game canvas (100) and its flying coins (250)
NO_VIDEO = "No video right now \u2014 try again soon"
VIDEOS_OFF = "Videos are not available right now"  # the remote configuration has switched them off
PLACES = [0.07, 0.15, 0.75]  # heights of the pill's centre, fractions of the screen from the bottom


def video_toast(ui_sheet, icon_sheet):
    panel = {"name": "VideoToastPanel", "id": "videoToastPanel", "layer": "UI", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.15], "anchorMax": [0.5, 0.15], "sizeDelta": [1000, 140]},
        {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
        {"type": "Image", "sprite": ui_sheet + "coin_counter_bg", "color": "#141c30f0"}],
        "children": [
            {"name": "VideoToastIcon", "layer": "UI", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
                 "anchoredPosition": [80, 0], "sizeDelta": [84, 84]},
                {"type": "Image", "sprite": icon_sheet + "video", "preserveAspect": True}]},
            {"name": "VideoToastText", "layer": "UI", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-180, -30],
                 "anchoredPosition": [65, 0]},
                {"type": "Text", "text": NO_VIDEO, "fontSize": 42, "color": "#ffffff", "bestFit": True}],
             "id": "videoToastText"}]}
    return {"name": "VideoToastCanvas", "layer": "UI", "components": [
        {"type": "RectTransform", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0,
         "sortingOrder": TOAST_ORDER},
        {"type": "CanvasScalerUI"},
        {"type": "VideoToast", "panel": "#videoToastPanel", "group": "#videoToastPanel", "label": "#videoToastText",
         "noVideoText": NO_VIDEO, "videosOffText": VIDEOS_OFF, "places": PLACES}],
        "children": [panel]}


def add_video_toast(objects, ui_sheet="sprites/ui.json#", icon_sheet="sprites/icons.json#"):
    objects.append(video_toast(ui_sheet, icon_sheet))
    return objects

#!/usr/bin/env python3
"""Writes data/scenes/GamePlay.json: the game scene with its world (camera, anchor, rope, player
character) and its canvas (home screen, HUD, end screens, the shop, the free-skin panel, settings and
exit panels).

Run from anywhere: python3 tools/scenes/make_gameplay.py. The canvas is laid out in canvas units
of the 1080x1920 portrait reference; the world camera shows x in [-2.8, 2.8], y in [-4, 6].
Names of objects the program looks up (StartButton) must stay.
"""
import json
import os
import sys

from video_toast import add_video_toast
import advice

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sprites"))
import worlds  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "data", "scenes", "GamePlay.json")

ICONS = "sprites/icons.json#"
UI = "sprites/ui.json#"
SHOP = "sprites/shop.json#"

INK = "#3a2a1a"        # dark text on cards
CARD_TEXT = "#4a3526"
WHITE = "#ffffff"
OUTLINE = "#1b2438"    # outline of light text over the world
DIM = "#0b1222c0"      # behind modal panels
END_BACKDROP = "#111a2c"  # the end screen hides the level: its objects and the HUD would clutter the frame

# Sorting orders: world sprites 0..10, the canvas 100, flying coins and confetti above it.
CANVAS_ORDER = 100
OVERLAY_ORDER = 250


# --- canvas helpers -------------------------------------------------------------------------------

def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False, hit=False):
    if stretch:
        r = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    else:
        r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
             "anchoredPosition": list(pos), "sizeDelta": list(size)}
        if pivot is not None:
            r["pivot"] = list(pivot)
    if hit:
        r["raycastTarget"] = True
    return r


def node(name, rt, components=(), children=(), uid=None, active=True, scale=None):
    o = {"name": name, "layer": "UI", "components": [rt] + list(components)}
    if uid:
        o["id"] = uid
    if not active:
        o["active"] = False
    if scale is not None:
        o["scale"] = scale
    if children:
        o["children"] = list(children)
    return o


def image(sprite=None, color=None, **extra):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    c.update(extra)
    return c


def text(value, size=60, color=WHITE, outline=None, align=None, bold=False, sheet=None, uid=None):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color}
    if bold:
        c["bold"] = True  # on the label, so the words game code writes into it are bold too
    if outline:
        c["outlineColor"] = outline
        c["outlineWidth"] = 4
    if align:
        c["alignment"] = align
    if sheet:
        c["spriteSheet"] = sheet
    return c


def label(name, value, anchor=(0.5, 0.5), pos=(0, 0), size=(400, 100), uid=None, active=True, **kw):
    return node(name, rect(anchor, pos, size), [text(value, **kw)], uid=uid, active=active)


def click(target, call, arg=None):
    a = {"target": "#" + target, "call": call}
    if arg is not None:
        a["arg"] = arg
    return a


def button(name, sprite, anchor, pos, size, actions, caption=None, caption_size=64, icon=None, icon_size=None,
           uid=None, active=True, caption_color=WHITE, icon_pos=None, caption_pos=(0, 6)):
    """A pressable picture: its sprite, an optional icon and caption, the click sound, then `actions`."""
    kids = []
    if icon:
        w, h = icon_size or (size[1] * 0.6, size[1] * 0.6)
        kids.append(node(name + "Icon", rect((0.5, 0.5), icon_pos or (0, 4), (w, h)),
                         [image(icon, preserveAspect=True)]))
    if caption:
        kids.append(node(name + "Caption", rect(stretch=True),
                         [text(caption, caption_size, caption_color, outline="#00000040", bold=True)]))
        kids[-1]["components"][0]["anchoredPosition"] = list(caption_pos)
    return node(name, rect(anchor, pos, size, hit=True),
                [image(sprite, preserveAspect=False),
                 {"type": "Button", "onClick": [click("sound", "PlayButtonSound")] + list(actions)}],
                kids, uid=uid, active=active)


def coin_counter(prefix, icon_uid=None):
    """The coin balance: a pill with the coin and the stored count, kept fresh by CoinText. It sits on
    the second row at the right, beside the countdown, where it has room for the widest balance the
    counter holds (2147483647); the label only shrinks for the longest ones."""
    text_uid = prefix[0].lower() + prefix[1:] + "CoinText"
    return node(prefix + "Coins", rect((1, 1), (-210, -188), (380, 96)), [image(UI + "coin_counter_bg")], [
        node(prefix + "CoinIcon", rect((0, 0.5), (46, 0), (76, 76)), [image(ICONS + "coin", preserveAspect=True)],
             uid=icon_uid),
        # From just past the coin to the pill's rounded end.
        node(prefix + "CoinText", rect((0, 0.5), (225, 0), (266, 80)),
             [text("0", 52, WHITE, bold=True), {"type": "CoinText", "txt": "#" + text_uid}], uid=text_uid)])


def dim(name="Dim", color=DIM):
    return node(name, rect(stretch=True, hit=True), [image(color=color)])


# --- world ----------------------------------------------------------------------------------------

def world_objects():
    return [
        {"id": "bus", "name": "MsgBus", "components": [{"type": "MsgBus"}]},
        {"id": "controller", "name": "GameController", "components": [
            {"type": "GameController", "DetectEmptyRopeTime": 2, "WinCoinReward": 100, "RewardCount": 5}]},
        {"id": "loader", "name": "LevelLoader", "components": [
            {"type": "LevelLoader", "data": "levels/catalogue.json", "levelLabel": "#levelLabel",
             "worldBackdrop": "#backdrop", "anchor": "#start"}]},
        {"id": "sound", "name": "SoundController", "components": [
            {"type": "SoundController", "soundSource": "#sfx", "musicSource": "#music", "buttonSfx": "button"}],
         "children": [
             {"id": "sfx", "name": "SoundSource", "components": [{"type": "AudioSource", "outputGroup": "Sound"}]},
             {"id": "music", "name": "MusicSource", "components": [
                 {"type": "AudioSource", "clip": "music", "loop": True, "playOnAwake": True, "volume": 0.6,
                  "outputGroup": "Music"}]}]},
        {"id": "ui", "name": "UIController", "components": [
            {"type": "UIController", "StartPanel": "#startPanel", "countText": "#countText",
             "countdownImg": "#countdownImg", "countdownBlink": "#countdownBlink", "tickClip": "tick",
             "ringClip": "ring"}]},
        {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 1.0], "components": [
            {"type": "Camera", "orthographicSize": 5.0, "backgroundColor": "#24324a"}]},
        # The sky and the land behind the level: the camera's colour and these shapes, which the
        # level catalogue's worlds replace level by level.
        {"id": "backdrop", "name": "Backdrop", "position": [0, 1.0], "components": [
            {"type": "ShapeRenderer", "sortingOrder": -10, "shapes": backdrop_shapes()},
            {"type": "WorldBackdrop", "camera": "#camera", "picture": "#backdrop"}]},
        {"id": "eventSystem", "name": "EventSystem", "components": [
            {"type": "EventSystem"},
            {"type": "UI_stack"}]},
        {"id": "start", "name": "Anchor", "tag": "Rope", "layer": "Rope", "position": [0, -3.4], "components": [
            {"type": "Rigidbody2D", "bodyType": "Static"},
            {"type": "ShapeRenderer", "sortingOrder": 6, "shapes": [
                {"type": "circle", "radius": 0.2, "color": "#3a2a1a"},
                {"type": "circle", "radius": 0.13, "color": "#c98b3c"},
                {"type": "circle", "radius": 0.05, "color": "#3a2a1a"}]}]},
        {"id": "line", "name": "CurrentLine", "layer": "RopeOutline", "components": [
            {"type": "LineRenderer", "startWidth": 0.16, "endWidth": 0.16, "materials": ["materials/rope_braid.json"],
             "textureMode": "Tile", "numCapVertices": 4, "numCornerVertices": 2, "sortingOrder": 5},
            {"type": "EdgeCollider2D", "isTrigger": True}]},
        {"id": "errorLine", "name": "ErrorLine", "components": [
            {"type": "LineRenderer", "startWidth": 0.06, "endWidth": 0.06, "colorGradient": ["#ff4b4b"],
             "materials": [{"name": "Warning", "pattern": "dashes", "color": "#ff4b4b", "tileLength": 0.2}],
             "textureMode": "Tile", "sortingOrder": 7}]},
        {"name": "DragRope", "components": [
            {"type": "DragRope", "currentLine": "#line", "currentLineRenderer": "#line", "edgeCollider": "#line",
             "start": "#start", "objectsLayerMask": ["Obj"], "errorLine": "#errorLine", "inkSlider": "#ink",
             "maxPointCount": 300, "ropeWidth": 0.16, "jointDistance": 0.25,
             "mat": {"friction": 0.4, "bounciness": 0}, "rigType": "Discrete", "pointMass": 0.5, "jointForce": 5,
             "charactorAnim": "#player", "endBubble": "#bubble", "drawupSFX": "drawup"}]},
        player(),
        {"id": "uiInGame", "name": "UI_InGame", "components": [ui_in_game(), {"type": "ShopLink"}]},
        {"id": "daily", "name": "DailyTimeChecker", "components": [{"type": "DailyTimeChecker", "NumberOfShopCoinRV": 5}]},
        {"id": "coinTemplate", "name": "CoinTemplate", "active": False, "components": [
            {"type": "ShapeRenderer", "sortingOrder": OVERLAY_ORDER, "shapes": coin_shapes()}]},
    ]


def backdrop_shapes():
    """The first world's look (tools/sprites/worlds.py), so the world does not look empty; the level
    catalogue's worlds replace it level by level."""
    return worlds.night_decoration() + worlds.night_ground()


def coin_shapes():
    return [{"type": "circle", "radius": 0.2, "color": "#c98a1b"},
            {"type": "circle", "radius": 0.17, "color": "#f5c542"},
            {"type": "circle", "radius": 0.11, "fill": False, "outlineWidth": 0.03, "color": "#e0a526"},
            {"type": "circle", "radius": 0.04, "offset": [-0.07, 0.08], "color": "#fff3c4"}]


def player():
    """The player's character beside the anchor, with the emotion bubble over its head."""
    bubble = {"id": "bubbleCanvas", "name": "BubbleCanvas", "layer": "UI", "position": [0.55, 1.95],
              "scale": 0.01, "components": [
                  {"type": "RectTransform", "renderMode": "WorldSpace", "sizeDelta": [150, 130],
                   "sortingOrder": 20}],
              "children": [
                  {"id": "bubble", "name": "Bubble", "layer": "UI", "components": [
                      rect(stretch=True), image(UI + "bubble", preserveAspect=True, enabled=False),
                      {"type": "EmotionBubble", "emojiText": "#emoji", "winEmojiIdList": [0, 1, 2, 3, 4],
                       "loseEmojiIdList": [5, 6, 7, 8, 9], "winClip": "happy", "loseClip": "sad"}],
                   "children": [
                       {"id": "emoji", "name": "Emoji", "layer": "UI", "components": [
                           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -50],
                            "anchoredPosition": [0, 10]},
                           {"type": "Text", "text": "", "fontSize": 70, "spriteSheet": "sprites/emojis.json",
                            "enabled": False}]}]}]}
    return {"id": "player", "name": "Player", "position": [-2.0, -3.95], "components": [
        {"type": "SkeletonAnimation", "skeletonData": "skeletons/character.json", "initialSkin": "boy",
         "animationName": "idle", "loop": True, "sortingOrder": 4},
        {"type": "BaseAnimSpine", "skeletonAnimation": "#player", "idleAnim": "idle", "runAnim": "run",
         "jumpLxAnim": "jumplx", "winAnim": "win", "loseAnim": "lose", "jumpAnim": "jump",
         "animSpeedRun": 1.2},
        {"type": "CharactorSkin", "spineSkeleton": "#player", "skeletonType": "Spine"}],
        "children": [bubble]}


def ui_in_game():
    return {"type": "UI_InGame", "endGameObj": "#endScreen", "winNoti": "#winNoti", "loseNoti": "#loseNoti",
            "coinObj": "#coinTemplate", "skipLevelButton": "#skipOnLose", "nextOnLoseButton": "#nextButton",
            "replayOnLoseButton": "#replayOnLose", "loseFrame": UI + "frame_lose", "frameImage": "#frameImage",
            "winFrameAnim": "#winFrame", "winButtons": "#winButtons", "rewardAdsButton": "#x3Button",
            "coinObjDestionation": "#coinIcon", "progressSlider": "#progress", "progressText": "#progressText",
            "rewardText": "#rewardText", "skipLvInGameButtonMain": "#skipInGame", "homeInGameButton": "#homeInGame",
            "replayInGameButton": "#replayInGame", "endGameAnim": "#endCharacter", "confettiClip": "confetti",
            "cryClip": "cry", "winClip": "win", "loseClip": "lose", "panelExit": "#exitPanel",
            "settingPanel": "#settingPanel", "mainSetting": "#settingCard", "settingCg": "#settingPanel",
            "homePanel": "#startPanel", "reward": "#rewardPanel", "shopController": "#shopPanel",
            "shopTabView": "#shopTabs", "endSequenceTap": "#endTap"}


# --- canvas ---------------------------------------------------------------------------------------

def hud():
    top = (0.5, 1)
    kids = [
        # Level title and the countdown under it.
        # Wide enough for a world's name before the number ("Deep Sea · Level 49"); the label is
        # lower than the badge, so a long title shrinks on one line rather than wrap onto two.
        node("LevelBadge", rect(top, (0, -78), (540, 110)), [image(UI + "level_badge")], [
            node("LevelLabel", rect((0.5, 0.5), (0, 0), (500, 80)),
                 [text("Level 1", 58, WHITE, outline=OUTLINE, bold=True)], uid="levelLabel")]),
        node("Timer", rect(top, (0, -188), (250, 84)), [image(UI + "timer_bg", color="#ffffffe0")], [
            node("TimerRing", rect((0, 0.5), (48, 0), (70, 70)), [image(UI + "timer_ring", color="#ffffff40")]),
            node("CountdownFill", rect((0, 0.5), (48, 0), (70, 70)),
                 [image(UI + "timer_ring", color="#7ee081", imageType="Filled", fillMethod="Radial360")],
                 uid="countdownImg"),
            # Blinks the ring for the last ten seconds; the countdown enables it.
            node("CountdownBlink", rect((0, 0.5), (48, 0), (70, 70)),
                 [{"type": "FrameAnimation", "image": "#countdownImg", "blink": True, "framesPerSecond": 4,
                   "enabled": False}], uid="countdownBlink"),
            node("CountText", rect((0.5, 0.5), (32, 0), (160, 80)), [text("00:30", 48, WHITE, bold=True)],
                 uid="countText")]),
        # Ink left for the stroke.
        node("Ink", rect((0, 1), (200, -188), (220, 34)), [image(UI + "progress_bg")], [
            node("InkFill", rect(stretch=True), [image(UI + "progress_fill", color="#ffd166")], uid="inkFill")],
             ),
        coin_counter("Hud"),
        button("HomeInGame", UI + "round_button", (0, 1), (75, -78), (110, 110),
               [click("ui", "BackToHome")], icon=UI + "icon_home", uid="homeInGame"),
        button("ReplayInGame", UI + "round_button", (0, 1), (200, -78), (110, 110),
               [click("controller", "Replay")], icon=UI + "icon_replay", uid="replayInGame"),
        button("SettingInGame", UI + "round_button", (1, 1), (-75, -78), (110, 110),
               [click("uiInGame", "ShowSetting", True)], icon=UI + "icon_settings"),
        button("SkipInGame", UI + "button_orange", (1, 0), (-150, 100), (250, 110),
               [click("controller", "SkipLevelIngame")], caption="SKIP", caption_size=50, icon=ICONS + "video",
               icon_size=(62, 62), icon_pos=(-72, 4), caption_pos=(28, 6), uid="skipInGame"),
    ]
    ink = {"id": "ink", "name": "InkSlider", "components": [{"type": "Slider", "fillRect": "#inkFill"}]}
    return node("HUD", rect(stretch=True), [], kids), ink


def home():
    kids = [
        # Takes the taps that land beside the home screen's own buttons: the HUD below must not react.
        node("HomeShade", rect(stretch=True, hit=True), [image(color="#0b1222d8")]),
        node("Title", rect((0.5, 0.5), (0, 520), (900, 260)), [], [
            node("TitleShadow", rect(stretch=True), [text("LASSO", 230, "#0b1222a0", bold=True)]),
            node("TitleText", rect((0.5, 0.5), (0, 12), (900, 260)),
                 [text("LASSO", 230, "#ffd166", outline="#7a3e12", bold=True)])]),
        node("Tagline", rect((0.5, 0.5), (0, 330), (900, 90)),
             [text("Loop every <color=#7fe3f0>gem</color>, leave the <color=#ff9b7a>trash</color>!", 52, WHITE,
                   outline=OUTLINE)]),
        button("StartButton", UI + "button_green", (0.5, 0.5), (0, -330), (560, 200),
               [click("controller", "StartGame")], caption="PLAY", caption_size=100, uid="startButton"),
        button("ShopButton", UI + "button_blue", (0.5, 0.5), (0, -560), (420, 140),
               [click("uiInGame", "ShowShop", True)], caption="SHOP", caption_size=64, icon=UI + "icon_shop",
               icon_size=(84, 84), icon_pos=(-120, 4), caption_pos=(36, 6)),
        coin_counter("Home"),  # the balance stays in sight above the shade
        button("SettingHome", UI + "round_button", (1, 1), (-75, -78), (110, 110),
               [click("uiInGame", "ShowSetting", True)], icon=UI + "icon_settings"),
        # No how-to line here: the first levels' tutorial shows the stroke, and words at the foot of
        # this screen would lie across the character standing there.
    ]
    return node("StartPanel", rect(stretch=True), [], kids, uid="startPanel")


def confetti():
    """Confetti popping out of the win title. Particles live in the world, not on the canvas, so the
    emitter is a plain object placed in world units where the title sits on the reference screen;
    it plays each time the win notice is shown."""
    title_y = 1.0 + 660 / (1920 / 10)  # the camera's centre plus the title's canvas height in world units
    return {"name": "Confetti", "position": [0, round(title_y, 2)], "components": [
        {"type": "ParticleSystem", "sortingOrder": OVERLAY_ORDER, "playOnAwake": True, "burstCount": 70,
         "maxParticles": 70, "duration": 3, "startLifetime": [1.8, 2.6], "startSpeed": [3, 6.5],
         "startSize": [0.1, 0.16], "startRotation": [0, 360], "angularVelocity": [-540, 540],
         "gravity": [0, -7], "drag": 1.2, "emitterShape": "Box", "shapeSize": [4.2, 0.4], "direction": [0, 1],
         "coneAngle": 55, "fadeOut": 0.3, "colors": ["#ff5470", "#3fa9f5", "#5ad35f", "#ffc43a", "#b06bff"],
         "shapes": [{"type": "roundedRect", "size": [1, 0.55], "cornerRadius": 0.12},
                    {"type": "circle", "radius": 0.4}]}]}


def end_screen():
    card = (0.5, 0.5)
    win_buttons = node("WinButtons", rect(card, (0, -640), (900, 150)), [], [
        button("NextButton", UI + "button_green", (0.5, 0.5), (0, 0), (460, 150),
               [click("controller", "NextLvOnEnd")], caption="NEXT", caption_size=76, uid="nextButton"),
    ], uid="winButtons")
    x3 = button("X3Button", UI + "button_orange", card, (0, -455), (460, 140), [click("uiInGame", "X3RewardAds")],
                caption="x3", caption_size=72, icon=ICONS + "video", icon_size=(76, 76), icon_pos=(-110, 4),
                caption_pos=(40, 6), uid="x3Button")
    progress = node("Progress", rect(card, (0, -250), (620, 56)), [image(UI + "progress_bg"),
                                                                  {"type": "Slider", "fillRect": "#progressFill"}], [
        node("ProgressFill", rect(stretch=True), [image(UI + "progress_fill")], uid="progressFill"),
        node("ProgressText", rect(stretch=True), [text("0%", 40, WHITE, outline=OUTLINE, bold=True)],
             uid="progressText"),
        node("ProgressCaption", rect((0.5, 1), (0, 36), (620, 60)), [text("New skin", 40, "#ffffffd0")]),
    ], uid="progress")
    lose_buttons = [
        button("SkipOnLose", UI + "button_orange", card, (0, -420), (520, 150),
               [click("controller", "SkipLevelIngame")], caption="SKIP", caption_size=72, icon=ICONS + "video",
               icon_size=(80, 80), icon_pos=(-120, 4), caption_pos=(40, 6), uid="skipOnLose"),
        button("ReplayOnLose", UI + "button_blue", card, (0, -600), (520, 150), [click("controller", "Replay")],
               caption="REPLAY", caption_size=72, uid="replayOnLose"),
    ]
    kids = [
        dim("EndDim", END_BACKDROP),
        coin_counter("End", icon_uid="coinIcon"),  # where the reward's coins land, above the backdrop
        # Each notice holds what only its screen shows: the win screen hides the lose notice with the
        # lose screen's buttons, and the other way round.
        node("WinNoti", rect(stretch=True), [], [
            # The sun the frame's rays burst from; behind the frame, clear of the title's letters.
            node("WinBurst", rect(card, (0, 305), (340, 340)), [image(UI + "notice_win", preserveAspect=True)]),
            node("WinFrame", rect(card, (0, 250), (640, 640)), [
            {"type": "SkeletonGraphic", "skeletonData": "skeletons/winframe.json", "animationName": "idle",
             "loop": True, "scale": 100},
            {"type": "BaseGraphicSpine", "skeletonGraphic": "#winFrame", "idleAnim": "idle", "runAnim": "run"}],
             uid="winFrame"),
            node("RewardText", rect(card, (0, -110), (600, 120)),
             [text("+100 <sprite=0>", 96, "#ffd166", outline="#7a3e12", bold=True, sheet="sprites/icons.json")],
             uid="rewardText"),
            x3, win_buttons,
            node("WinNotiText", rect(card, (0, 660), (900, 240)),
                 [text("LEVEL CLEAR!", 96, WHITE, outline="#9a4b00", bold=True)]),
            confetti()], uid="winNoti"),
        node("LoseNoti", rect(stretch=True), [], [
            # The rain cloud hangs between the title and the frame, its drops falling on the frame's
            # ribbon; drawn behind the title it would cross the letters.
            node("LoseCloud", rect(card, (0, 500), (210, 210)), [image(UI + "notice_lose", preserveAspect=True)]),
            node("LoseNotiText", rect(card, (0, 665), (900, 120)),
                 [text("SO CLOSE!", 96, WHITE, outline="#27324a", bold=True)])] + lose_buttons, uid="loseNoti"),
        node("FrameImage", rect(card, (0, 250), (600, 600)), [image(UI + "frame_lose", preserveAspect=True)],
             uid="frameImage"),
        node("EndCharacter", rect(card, (0, 60), (400, 400), pivot=(0.5, 0)), [
            {"type": "SkeletonGraphic", "skeletonData": "skeletons/character.json", "initialSkin": "boy",
             "animationName": "idle", "loop": True, "scale": 190},
            {"type": "BaseGraphicSpine", "skeletonGraphic": "#endCharacter", "idleAnim": "idle", "runAnim": "run",
             "winAnim": "win", "loseAnim": "lose", "jumpAnim": "jump"},
            {"type": "CharactorSkin", "graphicSkeleton": "#endCharacter", "skeletonType": "Graphic"}],
             uid="endCharacter"),
        progress]
    return node("EndScreen", rect(stretch=True, hit=True), [], kids, uid="endScreen", active=False)


def end_sequence_tap():
    """Clear, over the whole screen and above the end screen, shown while an end sequence plays: a tap
    anywhere jumps the sequence to its end and presses nothing below. The panels after it (the free-skin
    panel the sequence may open, settings, exit) lie above it."""
    return node("EndTap", rect(stretch=True, hit=True), [{"type": "Button"}], uid="endTap", active=False)


# --- the shop -------------------------------------------------------------------------------------
# Laid out from the top and the bottom of the canvas: buttons, the preview stage and the tab bar
# hang from the top, the daily video from the bottom, and the lists fill what is left between them.
# Rows are 100 canvas units apart (the shop scrolls a list 100 units per id).
LIST_TOP = 890      # canvas units below the top edge: the lists' upper edge
LIST_BOTTOM = 290   # above the bottom edge: their lower edge
ROW = (980, 92)


def item_template(kind):
    """One row of a list. The row object itself is the tap that highlights the item and covers the
    left part (thumbnail and name); its background and the right part (the purchase or unlock offer,
    the applied mark) lie beside it, so no two buttons overlap. Its buttons call only the row itself:
    a template's references stay inside it."""
    p = kind[0] + "i"  # ids of the character row ("ci…") and the rope row ("ri…")
    me = p + "Item"
    left = (0, 0.5)
    thumb_at = (60, 0)
    back = node("RowBack", rect(left, (0, 0), ROW, pivot=(0, 0.5)), [image(SHOP + "row")], uid=p + "Back")
    content = node("Item", rect(stretch=True), [], [
        node("ThumbBack", rect(left, thumb_at, (84, 84)), [image(SHOP + "thumb_back")]),
        node("Thumb", rect(left, thumb_at, (88, 88)), [image(None, preserveAspect=True)], uid=p + "Thumb"),
        node("Name", rect(left, (130, 0), (480, 70), pivot=(0, 0.5)),
             [text("", 46, CARD_TEXT, align="MiddleLeft", bold=True)], uid=p + "Name"),
    ], uid=p + "Content")
    lock = node("LockBg", rect(left, thumb_at, (92, 92)), [image(SHOP + "lock_shade")], [
        node("LockIcon", rect((0.5, 0.5), (0, 0), (56, 56)), [image(ICONS + "lock", preserveAspect=True)])],
        uid=p + "Lock", active=False)
    offer_at = (ROW[0] - 155, 0)  # from the row's left edge
    buy = node("BuyButton", rect(left, offer_at, (270, 76), hit=True), [
        image(UI + "button_green"), {"type": "Button", "onClick": [click(me, "Buy")]}], [
        node("BuyText", rect(stretch=True), [text("0 <sprite=0>", 44, WHITE, outline="#00000040", bold=True,
                                                  sheet="sprites/icons.json")], uid=p + "Price")],
        uid=p + "Buy", active=False)
    unlock = node("UnlockButton", rect(left, offer_at, (270, 76), hit=True), [
        image(UI + "button_orange"), {"type": "Button", "onClick": [click(me, "Unlock")]}], [
        node("UnlockText", rect(stretch=True), [text("<sprite=1> UNLOCK", 40, WHITE, outline="#00000040", bold=True,
                                                     sheet="sprites/icons.json")])],
        uid=p + "Unlock", active=False)
    tick = node("Tick", rect(left, offer_at, (70, 70)), [image(ICONS + "check", preserveAspect=True)],
                uid=p + "Tick", active=False)
    widget = {"type": "ShopItemController" if kind == "character" else "ShopToiletItem",
              "selectSprite": SHOP + "row_selected", "unselectSprite": SHOP + "row", "Item": "#" + p + "Content",
              "Tick": "#" + p + "Tick", "LockBg": "#" + p + "Lock", "BuyButton": "#" + p + "Buy",
              "UnlockButton": "#" + p + "Unlock", "itemName": "#" + p + "Name", "buyText": "#" + p + "Price",
              "background": "#" + p + "Back", "itemImage": "#" + p + "Thumb"}
    if kind == "rope":
        widget["prefPrefixes"] = ["bought-toilet", "unlocked-toilet"]
    name = "CharacterItem" if kind == "character" else "RopeItem"  # the shop adds each row's id
    return node(name, rect((0, 1), (10, -4), (640, ROW[1]), pivot=(0, 1), hit=True),
                [{"type": "Button", "onClick": [click(me, "OnSelect")]}, widget],
                [back, content, lock, buy, unlock, tick], uid=me)


def item_list(name, uid, content_uid, active):
    """A scrolling list: the viewport masks and scrolls its content, which the shop fills with rows."""
    viewport = {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 1],
                "sizeDelta": [1000, -(LIST_TOP + LIST_BOTTOM)], "anchoredPosition": [0, (LIST_BOTTOM - LIST_TOP) / 2],
                "raycastTarget": True}
    content = {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
               "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}
    return node(name, viewport, [image(color="#00000026"), {"type": "RectMask2D"},
                                 {"type": "ScrollRect", "content": "#" + content_uid, "horizontal": False,
                                  "vertical": True}],
                [node(name + "Content", content, [], uid=content_uid)], uid=uid, active=active)


def shop_panel():
    top = (0.5, 1)
    tab_look = {"normalColor": "#8c96aa", "disabledColor": "#ffffff"}  # the current tab is the bright one
    tabs = node("ShopTabs", rect(top, (0, -775), (900, 110)), [
        {"type": "TabView", "buttons": ["#tabCharacters", "#tabRopes"], "tabs": ["#characterList", "#ropeList"],
         "tabOnSelects": [[click("shopPanel", "SetSelected")], [click("shopPanel", "SetToiletSelected")]]}], [
        node("TabCharacters", rect((0.5, 0.5), (-225, 0), (420, 110), hit=True), [
            image(SHOP + "tab"), dict({"type": "Button", "onClick": [click("sound", "PlayButtonSound"),
                                                                     click("shopTabs", "SelectTab", 0)]}, **tab_look)], [
            node("TabCharactersCaption", rect(stretch=True), [text("CHARACTERS", 50, WHITE, outline="#00000040",
                                                                   bold=True)])], uid="tabCharacters"),
        node("TabRopes", rect((0.5, 0.5), (225, 0), (420, 110), hit=True), [
            image(SHOP + "tab"), dict({"type": "Button", "onClick": [click("sound", "PlayButtonSound"),
                                                                     click("shopTabs", "SelectTab", 1)]}, **tab_look)], [
            node("TabRopesCaption", rect(stretch=True), [text("ROPES", 50, WHITE, outline="#00000040", bold=True)])],
             uid="tabRopes")], uid="shopTabs")
    preview = node("ShopPreview", rect(top, (0, -470), (480, 460)), [image(SHOP + "stage", preserveAspect=True)], [
        node("ShopFigure", rect((0.5, 0), (0, 40), (400, 400), pivot=(0.5, 0)), [
            {"type": "SkeletonGraphic", "skeletonData": "skeletons/character.json", "initialSkin": "boy",
             "animationName": "idle", "loop": True, "scale": 170},
            {"type": "BaseGraphicSpine", "skeletonGraphic": "#shopFigure", "idleAnim": "idle", "runAnim": "run",
             "winAnim": "win", "loseAnim": "lose", "jumpAnim": "jump"}], uid="shopFigure"),
        node("RopePicture", rect((0.5, 0.5), (0, 10), (380, 380)), [image(None, preserveAspect=True)],
             uid="ropePicture", active=False)])
    daily = [
        node("DailyText", rect((0.5, 0), (0, 235), (600, 60)), [text("Daily: 0/5", 44, WHITE, outline=OUTLINE,
                                                                      bold=True)], uid="dailyText"),
        node("RvButton", rect((0.5, 0), (0, 110), (560, 130), hit=True), [
            image(UI + "button_orange"), {"type": "Button", "onClick": [click("sound", "PlayButtonSound"),
                                                                        click("shopPanel", "AddCoinFromWatchAds")]}], [
            node("RvCaption", rect(stretch=True), [text("<sprite=1>  +500 <sprite=0>", 60, WHITE, outline="#00000040",
                                                        bold=True, sheet="sprites/icons.json")], uid="rvCaption")],
             uid="rvButton"),
    ]
    templates = node("ShopTemplates", rect(), [], [item_template("character"), item_template("rope")], active=False)
    shop = {"type": "Shop", "charactorAnim": "#player", "line": "#line",
            "defaultMaterials": [{"name": "RopeBraidWhite", "pattern": "braid", "color": "#ffffff",
                                  "accent": "#a7a7b4", "tileLength": 0.22}],
            "defaultColors": ["#ffffff"], "layout": "#characterContent", "itemTemplate": "#ciItem",
            "data": "shop/characters.json", "layoutToiletShop": "#ropeContent", "itemToiletTemplate": "#riItem",
            "dataToilets": "shop/ropes.json", "charactorShow": "#shopFigure", "ropeShow": "#ropePicture",
            "coinFlySrc": "#rvButton", "coinFlyDst": "#shopCoinIcon", "dailyRvText": "#dailyText",
            "rvButtonText": "#rvCaption", "rvButton": "#rvButton", "startRvCoin": 500, "rvCoinStep": 200}
    kids = [
        node("ShopShade", rect(stretch=True, hit=True), [image(color="#16213a")]),
        # Takes hits far past the window (it draws nothing): the rows a list scrolls out of sight, and
        # out of the window, read as under the panel rather than as buttons of their own.
        node("ShopCatch", rect((0.5, 0.5), (0, 0), (20000, 40000), hit=True)),
        node("ShopTitle", rect(top, (0, -78), (560, 110)), [image(UI + "panelHeader")], [
            node("ShopTitleText", rect(stretch=True), [text("SHOP", 64, WHITE, outline="#00000030", bold=True)])]),
        button("ShopClose", UI + "round_button", (0, 1), (75, -78), (110, 110), [click("uiInGame", "ShowShop", False)],
               icon=UI + "icon_close"),
        coin_counter("Shop", icon_uid="shopCoinIcon"),
        preview, tabs,
        item_list("CharacterList", "characterList", "characterContent", True),
        item_list("RopeList", "ropeList", "ropeContent", False),
    ] + daily + [templates]
    return node("ShopPanel", rect(stretch=True, hit=True),
                [{"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False}, shop], kids,
                uid="shopPanel")


def reward_panel():
    """The free skin the win screen hands out when its bar is full: the character wearing it (or the
    rope's picture) in the card, one video to own it, and, inside the card under it, a way out that
    shows after a few seconds: LATER while the skin waits for its video, CONTINUE once it is owned (then
    green, in GET IT's place, the card shortened by GET IT's row)."""
    card = (0.5, 0.5)
    card_at, card_size = (0, 40), (820, 1080)
    stage_at = (0, 140)  # in the card, from its centre
    # The stage hangs from the card's top: once the skin is owned the card loses GET IT's row at its
    # foot (RewardUnlockPanel.card), and the figure must not move with it.
    stage_from_top = (0, stage_at[1] - card_size[1] / 2)
    # Confetti from the top of the stage, in world units above the camera's centre.
    title_y = 1.0 + (card_at[1] + stage_at[1] + 200) / (1920 / 10)
    confetti_emitter = confetti()
    confetti_emitter.update({"id": "rewardConfetti", "name": "RewardConfetti", "position": [0, round(title_y, 2)]})
    confetti_emitter["components"][0]["playOnAwake"] = False
    close = button("RewardCloseButton", UI + "button_grey", (0.5, 0), (0, 120), (440, 120),
                   [click("rewardPanel", "Show", False)], caption="LATER", caption_size=56, uid="rewardClose")
    close["children"][-1]["id"] = "rewardCloseCaption"
    body = [
        node("RewardStage", rect((0.5, 1), stage_from_top, (460, 460)), [image(SHOP + "stage", preserveAspect=True)], [
            node("RewardSkin", rect((0.5, 0.5), (0, 0), (380, 380)), [image(None, preserveAspect=True)],
                 uid="rewardSkin"),
            # The figure stands on the stage as the shop's preview does.
            node("RewardFigure", rect((0.5, 0), (0, 40), (400, 400), pivot=(0.5, 0)), [
                {"type": "SkeletonGraphic", "skeletonData": "skeletons/character.json", "initialSkin": "boy",
                 "animationName": "idle", "loop": True, "scale": 170},
                {"type": "BaseGraphicSpine", "skeletonGraphic": "#rewardFigure", "idleAnim": "idle",
                 "runAnim": "run", "winAnim": "win", "loseAnim": "lose", "jumpAnim": "jump"}],
                 uid="rewardFigure", active=False)]),
        button("RewardGetButton", UI + "button_orange", (0.5, 0), (0, 300), (520, 150),
               [click("rewardPanel", "GetSkin")], caption="GET IT", caption_size=70, icon=ICONS + "video",
               icon_size=(84, 84), icon_pos=(-140, 4), caption_pos=(40, 6), uid="rewardGet"),
        close,
    ]
    card_node = node("RewardCard", rect(card, card_at, card_size, hit=True), [image(UI + "panel")], [
        node("RewardHeader", rect((0.5, 1), (0, -70), (740, 120)), [image(UI + "panelHeader")], [
            # 50, not 56: the longest title, bold, keeps clear of the header's rounded ends.
            node("RewardTitle", rect(stretch=True), [text("CHARACTER UNLOCKED", 50, WHITE, outline="#00000030",
                                                          bold=True)], uid="rewardTitle")])] + body, uid="rewardCard")
    panel = {"type": "RewardUnlockPanel", "skinImage": "#rewardSkin", "panelTitle": "#rewardTitle",
             "getButton": "#rewardGet", "closeButton": "#rewardClose", "confettiParticle": "#rewardConfetti",
             "rewardUnlockClip": "happy", "getSkinClip": "win", "skinShow": "#rewardFigure",
             "closeText": "#rewardCloseCaption", "card": "#rewardCard", "continueSprite": UI + "button_green"}
    return node("RewardPanel", rect(stretch=True, hit=True),
                [{"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False}, panel],
                [dim("RewardDim"), card_node, confetti_emitter], uid="rewardPanel")


def modal(name, uid, title, body_children, card_size=(820, 760), group=False, active=False, card_uid=None):
    card_kids = [
        node(name + "Header", rect((0.5, 1), (0, -70), (card_size[0] - 80, 120)), [image(UI + "panelHeader")], [
            node(name + "Title", rect(stretch=True), [text(title, 64, WHITE, outline="#00000030", bold=True)])]),
    ] + body_children
    comps = [{"type": "CanvasGroup"}] if group else []
    return node(name, rect(stretch=True, hit=True), comps, [
        dim(name + "Dim"),
        node(name + "Card", rect((0.5, 0.5), (0, 0), card_size, hit=True), [image(UI + "panel")], card_kids,
             uid=card_uid)], uid=uid, active=active)


def settings_panel():
    def audio_button(name, key, on_icon, off_icon, y, caption):
        return node(name + "Row", rect((0.5, 0.5), (0, y), (640, 150)), [], [
            node(name + "Caption", rect((0, 0.5), (170, 0), (300, 100)), [text(caption, 58, CARD_TEXT, bold=True,
                                                                                 align="MiddleLeft")]),
            node(name, rect((1, 0.5), (-110, 0), (150, 150), hit=True), [
                image(UI + "button_green"),
                {"type": "Button", "onClick": [click("sound", "PlayButtonSound"), click(name.lower(), "ToggleMute")]},
                {"type": "SettingAudioButton", "buttonImage": "#" + name.lower(), "iconMute": "#" + name.lower() + "Off",
                 "iconUnmute": "#" + name.lower() + "On", "muteSprite": UI + "button_grey",
                 "unMuteSprite": UI + "button_green", "buttonKey": key}], [
                node(name + "On", rect((0.5, 0.5), (0, 4), (96, 96)), [image(UI + on_icon, preserveAspect=True)],
                     uid=name.lower() + "On"),
                node(name + "Off", rect((0.5, 0.5), (0, 4), (96, 96)), [image(UI + off_icon, preserveAspect=True)],
                     uid=name.lower() + "Off")], uid=name.lower())])

    body = [
        audio_button("MusicButton", "BGM", "icon_music", "icon_music_off", 90, "Music"),
        audio_button("SoundButton", "SFX", "icon_sound", "icon_sound_off", -90, "Sound"),
        button("CloseSetting", UI + "button_red", (0.5, 0), (0, 110), (380, 130),
               [click("uiInGame", "ShowSetting", False)], caption="CLOSE", caption_size=60),
    ]
    return modal("SettingPanel", "settingPanel", "SETTINGS", body, group=True, card_uid="settingCard")


def exit_panel():
    body = [
        node("ExitQuestion", rect((0.5, 0.5), (0, 40), (700, 160)),
             [text("Leave the game?", 64, CARD_TEXT, bold=True)]),
        button("ExitYes", UI + "button_red", (0.5, 0), (-170, 110), (300, 130), [click("controller", "ExitGame")],
               caption="YES", caption_size=60),
        button("ExitNo", UI + "button_green", (0.5, 0), (170, 110), (300, 130),
               [click("uiInGame", "ShowExitPanel", False)], caption="NO", caption_size=60),
    ]
    panel = modal("ExitPanel", "exitPanel", "EXIT", body, card_size=(820, 560))
    panel["components"].append({"type": "PauseWhileShown"})  # the attempt waits while the player decides
    return panel


def canvas():
    hud_node, ink = hud()
    root = {"id": "canvas", "name": "Canvas", "layer": "UI", "components": [
        {"type": "RectTransform", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0,
         "sortingOrder": CANVAS_ORDER},
        {"type": "CanvasScalerUI"},
        {"type": "GraphicRaycaster"}, {"type": "GraphicRaycastCustom", "m_EventSystem": "#eventSystem"}],
        "children": [hud_node, home(), end_screen(), end_sequence_tap(), shop_panel(), reward_panel(), settings_panel(), exit_panel()]}
    from connectivity_gate import gate_canvas  # here, not at the top: that module imports this one
    return [ink, root, gate_canvas(click_sound=True)]


def main():
    scene = {"name": "GamePlay", "objects": add_video_toast(world_objects() + canvas())}
    advice.add_advice(scene)
    lines = ["{", '  "name": "GamePlay",', '  "objects": [']
    objs = [json.dumps(o, ensure_ascii=False) for o in scene["objects"]]
    lines.append(",\n".join("    " + o for o in objs))
    lines += ["  ]", "}"]
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()

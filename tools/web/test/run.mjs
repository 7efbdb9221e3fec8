// Plays the browser build in headless Chromium as a touch phone: `node tools/web/test/run.mjs build-web`
// (`make test-web`). The page is served from this machine (127.0.0.1) by a plain static server, with
// no special headers. Touches go through the DevTools protocol (Input.dispatchTouchEvent), as a
// finger's would; what is on screen is read from the page's lasso_query() (the buttons a tap reaches,
// the stored level and coins) and from the game's log lines in the console. Screenshots go to
// build-web-shots/ beside the page's folder. Exits 1 when a journey fails.
import { chromium } from "playwright-core";
import fs from "node:fs";
import path from "node:path";
import { serve, openPhone } from "./phone.mjs";

const root = path.resolve(process.argv[2] || "build-web");
const shots = path.resolve(root, "..", "build-web-shots");
fs.mkdirSync(shots, { recursive: true });
const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";

// Winning strokes in world units for the first catalogue entries ("Level" 0 and 1), as the desktop
// `lasso validate-levels --level N --json` finds them and `lasso simulate` wins with them; the
// losing one leaves the gems outside.
const WINS = JSON.parse(fs.readFileSync(new URL("./level_wins.json", import.meta.url)));
const winStroke = (level) => {
  if (!WINS[level]) throw new Error(`no winning stroke kept for Level ${level}`);
  return WINS[level];
};
const LAUNCH_GRANT = 99999999;
const LOSE_STROKE = [[0, -3], [-2, -3.2], [-2.4, -2]];

// ---- the journeys ----
const journeys = {
  async "first win, then NEXT"(phone, tag) {
    const before = await phone.query();
    await phone.shot(`home-${tag}.png`);
    await phone.tap("StartButton");
    await phone.waitFor("the attempt", (q) => !q.home);
    await phone.frames(20);
    await phone.shot(`play-${tag}.png`);
    await phone.stroke(winStroke(before.level));
    await phone.waitButton("NextButton", 40);
    await phone.shot(`win-${tag}.png`);
    const won = await phone.query();
    if (won.level !== before.level + 1) throw new Error(`Level ${before.level} → ${won.level} after the win`);
    if (won.coin <= before.coin) throw new Error(`coins ${before.coin} → ${won.coin} after the win`);
    await phone.tap("NextButton");
    await phone.waitFor("the next attempt", (q) => !(q.buttons || []).some((b) => b.name === "NextButton"), 10);
  },
  async "a reload keeps Level and coins"(phone) {
    const before = await phone.query();
    await phone.page.reload();
    const after = await phone.home();
    // Every launch adds the game's start-up grant (GameController) to what was kept.
    if (after.level !== before.level || after.coin !== before.coin + LAUNCH_GRANT)
      throw new Error(`before reload Level ${before.level} coin ${before.coin}; after ${after.level} ${after.coin}`);
  },
  async "a loss, REPLAY, then a win"(phone) {
    const before = await phone.query();
    await phone.tap("StartButton");
    await phone.frames(20);
    await phone.stroke(LOSE_STROKE);
    await phone.tap("ReplayOnLose", 30);
    await phone.frames(20);
    await phone.stroke(winStroke(before.level));
    await phone.waitButton("NextButton", 40);
    const won = await phone.query();
    if (won.level !== before.level + 1) throw new Error(`Level ${before.level} → ${won.level} after the win`);
    await phone.tap("NextButton");
    await phone.tap("HomeInGame", 10);
    await phone.home();
  },
  async "the shop opens and an item is bought"(phone, tag) {
    await phone.tap("ShopButton");
    await phone.waitButton("ShopClose", 10);
    await phone.shot(`shop-${tag}.png`);
    const before = await phone.query();
    // A locked character: a video unlocks it (the local ad network's overlay, closed once its
    // countdown is over), then coins buy it.
    // The first fifty characters are the start-up grant's: the list is scrolled to a locked one.
    const locked = (q) => (q.buttons || []).find((b) => /^CharacterItem(\d+)$/.test(b.name) && Number(b.name.slice(13)) >= 50);
    let item = locked(before);
    for (let i = 0; i < 30 && !item; i++) {
      const [w, h] = before.css;
      await phone.drag(w / 2, h * 0.8, w / 2, h * 0.45);
      item = locked(await phone.query());
    }
    if (!item) throw new Error("no locked character could be scrolled to in the shop");
    await phone.frames(30);  // the list settles
    item = locked(await phone.query()) || item;
    await phone.tap(item.name);
    await phone.tap("UnlockButton", 10);
    await phone.tap("AdCloseButton", 40);
    await phone.tap("BuyButton", 20);
    const after = await phone.waitFor("the purchase", (q) => q.coin < before.coin, 10);
    await phone.shot(`shop-bought-${tag}.png`);
    await phone.tap("ShopClose");
    await phone.home();
    if (after.coin >= before.coin) throw new Error("the purchase took no coins");
  },
  // The page hears the browser's offline and online events: the gate comes and goes with them, and
  // RETRY while still offline keeps it up.
  async "offline shows the gate, RETRY keeps it, online takes it away"(phone) {
    await phone.context.setOffline(true);
    await phone.waitButton("RetryButton", 10);
    await phone.tap("RetryButton");
    await phone.frames(10);
    if (!(await phone.button("RetryButton"))) throw new Error("RETRY took the gate away while offline");
    await phone.context.setOffline(false);
    await phone.waitFor("the gate to go", async (q) => !(q.buttons || []).some((b) => b.name === "RetryButton"), 10);
    await phone.home();
  },
  async "the back button opens the exit panel"(phone) {
    await phone.page.goBack();
    await phone.waitButton("ExitNo", 10);
    await phone.tap("ExitNo");
    await phone.home();
  },
};

async function main() {
  const server = await serve(root);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true,
                                          args: ["--no-sandbox", "--autoplay-policy=user-gesture-required"] });
  const sizes = [{ width: 360, height: 640, dpr: 1, tag: "360x640" }, { width: 412, height: 915, dpr: 2.625, tag: "412x915" }];
  let passed = 0, failed = 0;
  for (const size of sizes) {
    let phone;
    try {
      phone = await openPhone(browser, base, size, size.tag, shots);
      console.log(`${size.tag}: home screen after ${phone.startSeconds.toFixed(1)} s`);
    } catch (e) {
      console.log(`FAIL ${size.tag}: the game did not reach its home screen: ${e.message}`);
      failed++;
      continue;
    }
    for (const [name, run] of Object.entries(journeys)) {
      const t = Date.now();
      try {
        await run(phone, size.tag);
        console.log(`ok   ${size.tag}: ${name} (${((Date.now() - t) / 1000).toFixed(1)} s)`);
        passed++;
      } catch (e) {
        console.log(`FAIL ${size.tag}: ${name}: ${e.message}`);
        console.log(phone.log.slice(-15).map((l) => "     | " + l).join("\n"));
        await phone.shot(`fail-${size.tag}-${name.replace(/\W+/g, "_")}.png`).catch(() => {});
        failed++;
        await phone.page.goto(base + "/?log=1").then(() => phone.home()).catch(() => {});
      }
    }
    await phone.context.close();
  }
  await browser.close();
  server.close();
  console.log(`screenshots: ${shots}`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});

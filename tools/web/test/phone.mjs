// The page served from this machine and played as a touch phone in headless Chromium, for the
// browser build's tests (run.mjs) and figures (figures.mjs).
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

// ---- a static server, as any host would serve the folder ----
export const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".json": "application/json" };
export function serve(root) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    const file = path.join(root, url.pathname === "/" ? "index.html" : decodeURIComponent(url.pathname));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((ok) => server.listen(0, "127.0.0.1", () => ok(server)));
}

// ---- the phone ----
export class Phone {
  constructor(page, cdp, name) {
    this.page = page;
    this.cdp = cdp;
    this.name = name;
    this.log = [];
    page.on("console", (m) => this.log.push(m.text()));
    page.on("pageerror", (e) => this.log.push("pageerror: " + e.message));
  }
  async query() {
    return this.page.evaluate(() =>
      typeof Module !== "undefined" && Module.calledRun && Module._lasso_query ? JSON.parse(UTF8ToString(Module._lasso_query())) : {});
  }
  async button(name) {
    const q = await this.query();
    return (q.buttons || []).find((b) => b.name === name);
  }
  // Waits until `test` holds for what the page reports, asking once a frame of the page, for at most
  // `seconds` worth of frames at 60 a second. The budget is counted in frames, never on the clock
  // on the wall: a slow or busy machine gets as many frames as a quick one, and in them the game
  // lives at least as much of its own time.
  async waitFor(what, test, seconds = 30) {
    const budget = Math.ceil(seconds * 60);
    let q = await this.query();
    for (let frames = 0; ; frames++) {
      if (await test(q)) return q;
      if (frames >= budget)
        throw new Error(`${this.name}: waited ${budget} frames (${seconds} s at 60 a second) for ${what}; ` +
                        `last: ${JSON.stringify(q)}`);
      await this.frames(1);
      q = await this.query();
    }
  }
  async waitButton(name, seconds = 30) {
    const q = await this.waitFor(name, (q) => (q.buttons || []).some((b) => b.name === name), seconds);
    return q.buttons.find((b) => b.name === name);
  }
  async touch(type, x, y) {
    await this.cdp.send("Input.dispatchTouchEvent", {
      type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] });
  }
  async frames(n) {  // waits n of the page's frames (the game draws one in each)
    await this.page.evaluate((n) => new Promise((ok) => {
      const step = () => (--n <= 0 ? ok() : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }), n);
  }
  async tap(name, seconds = 30) {
    const b = await this.waitButton(name, seconds);
    const x = b.x + b.w / 2, y = b.y + b.h / 2;
    await this.touch("touchStart", x, y);
    await this.frames(3);
    await this.touch("touchEnd", x, y);
    await this.frames(3);
  }
  // A stroke in world units, as a finger moves: down on the first point, then on along the lines
  // between the points at most `step` units a frame, then up.
  async stroke(corners, step = 0.15) {
    const points = [corners[0]];
    for (let i = 1; i < corners.length; i++) {
      const [ax, ay] = corners[i - 1], [bx, by] = corners[i];
      const n = Math.max(1, Math.ceil(Math.hypot(bx - ax, by - ay) / step));
      for (let k = 1; k <= n; k++) points.push([ax + ((bx - ax) * k) / n, ay + ((by - ay) * k) / n]);
    }
    // A dense stroke is thinned to about `step` a frame as well: drawn slower than the level's clock
    // on a slow page, it would run out of time.
    for (let i = 1; i < points.length - 1; ) {
      const [px, py] = points[i - 1], [x, y] = points[i];
      if (Math.hypot(x - px, y - py) < step * 0.9) points.splice(i, 1);
      else i++;
    }
    const q = await this.query();
    const w = q.world;
    const css = ([x, y]) => [w.ox + w.sx * x, w.oy + w.sy * y];
    let [x, y] = css(points[0]);
    await this.touch("touchStart", x, y);
    await this.frames(2);
    for (const p of points.slice(1)) {
      [x, y] = css(p);
      await this.touch("touchMove", x, y);
      await this.frames(1);
    }
    await this.frames(2);
    await this.touch("touchEnd", x, y);
  }
  // A finger drag in CSS pixels over `frames` frames (a scroll).
  async drag(x0, y0, x1, y1, frames = 12) {
    await this.touch("touchStart", x0, y0);
    await this.frames(1);
    for (let k = 1; k <= frames; k++) {
      await this.touch("touchMove", x0 + ((x1 - x0) * k) / frames, y0 + ((y1 - y0) * k) / frames);
      await this.frames(1);
    }
    await this.touch("touchEnd", x1, y1);
    await this.frames(2);
  }
  async shot(file) {
    await this.page.screenshot({ path: path.join(this.shots, file), timeout: 0 });
  }
  async home() {
    return this.waitFor("the home screen", (q) => q.home && (q.buttons || []).some((b) => b.name === "StartButton"), 60);
  }
}

export async function openPhone(browser, base, size, name, shots) {
  const context = await browser.newContext({
    viewport: { width: size.width, height: size.height }, deviceScaleFactor: size.dpr,
    isMobile: true, hasTouch: true,
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36",
  });
  // Nothing here waits on the clock on the wall: every wait counts the page's frames (waitFor), so
  // Playwright's own time limits are off.
  context.setDefaultTimeout(0);
  context.setDefaultNavigationTimeout(0);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const phone = new Phone(page, cdp, name);
  phone.context = context;
  phone.base = base;
  phone.shots = shots;
  const started = Date.now();
  await page.goto(base + "/?log=1");
  await phone.home();
  phone.startSeconds = (Date.now() - started) / 1000;
  return phone;
}


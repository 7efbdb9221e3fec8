// The browser build's figures, printed: `node tools/web/figures.mjs build-web` (`make web-figures`).
//  - bytes sent to the phone: every file of the page gzipped (level 9, as a static host's gzip would);
//  - navigation → first frame: the page's own mark after the game's first frame (lasso-first-frame);
//  - frames over 20 ms during a whole attempt at 412×915 (device pixel ratio 2.625), from PLAY to the
//    win screen with the rope live, measured by requestAnimationFrame in the page.
import { chromium } from "playwright-core";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { serve, openPhone } from "./test/phone.mjs";

const root = path.resolve(process.argv[2] || "build-web");
const kb = (n) => (n / 1024 / 1024).toFixed(2) + " MB";

let raw = 0, gz = 0;
console.log("bytes sent to the phone (gzip -9):");
for (const f of fs.readdirSync(root).sort()) {
  const data = fs.readFileSync(path.join(root, f));
  const z = zlib.gzipSync(data, { level: 9 }).length;
  raw += data.length;
  gz += z;
  console.log(`  ${f.padEnd(20)} ${kb(data.length).padStart(9)}  gzip ${kb(z).padStart(9)}`);
}
console.log(`  all in               ${kb(raw).padStart(9)}  gzip ${kb(gz).padStart(9)}  (goal: at most 2.50 MB)`);

const WIN_STROKE = JSON.parse(fs.readFileSync(new URL("./test/level_wins.json", import.meta.url)))["0"];
const server = await serve(root);
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true,
                                        args: ["--no-sandbox"] });
const shots = fs.mkdtempSync("/tmp/lasso-figures-");
const phone = await openPhone(browser, base, { width: 412, height: 915, dpr: 2.625 }, "412x915", shots);
const firstFrame = await phone.page.evaluate(() => {
  const m = performance.getEntriesByName("lasso-first-frame")[0];
  return m ? m.startTime : null;
});
console.log(`navigation → first frame: ${firstFrame === null ? "not marked" : (firstFrame / 1000).toFixed(2) + " s"}` +
            `; → home screen ready: ${phone.startSeconds.toFixed(2)} s`);

await phone.page.evaluate(() => {
  window.lassoFrames = [];
  let last = performance.now();
  const tick = (t) => {
    window.lassoFrames.push(t - last);
    last = t;
    if (window.lassoFrames.length < 100000) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
});
await phone.tap("StartButton");
await phone.frames(20);
await phone.stroke(WIN_STROKE);
await phone.waitButton("NextButton", 40);
const frames = await phone.page.evaluate(() => window.lassoFrames.slice(1));
const slow = frames.filter((d) => d > 20).length;
const sorted = [...frames].sort((a, b) => a - b);
const pct = (p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))].toFixed(1);
console.log(`one attempt at 412x915 (dpr 2.625), PLAY to the win screen: ${frames.length} frames, ` +
            `${slow} over 20 ms (${((100 * slow) / Math.max(1, frames.length)).toFixed(2)} %; goal: under 1 %); ` +
            `median ${pct(0.5)} ms, 99th percentile ${pct(0.99)} ms, longest ${sorted[sorted.length - 1].toFixed(1)} ms`);
await browser.close();
server.close();
fs.rmSync(shots, { recursive: true, force: true });

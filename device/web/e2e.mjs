// The browser side of the device test: opens the device page in headless Chromium, waits for
// the device's screen on the noVNC canvas, and taps a desktop item with the mouse (the stylus).
// Arguments: the page address, the item (Explorer or Clock), a file for the page's picture.
import { createRequire } from "module";
const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");

// Where the items of a new device's desktop stand on its 240 x 320 screen.
const ITEMS = { Explorer: [112, 47], Clock: [112, 124] };

const [url, item, picture] = process.argv.slice(2);
const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: ["--no-sandbox", "--headless=new"],
});
let failed = false;
try {
    const page = await browser.newPage({ viewport: { width: 480, height: 480 } });
    await page.goto(url);
    const canvas = page.locator("#noVNC_container canvas");
    await canvas.waitFor({ state: "visible", timeout: 30000 });
    // The canvas takes the device's size once the first picture has come.
    let box = null;
    for (let i = 0; i < 100; i++) {
        box = await canvas.boundingBox();
        if (box && Math.round(box.width) === 240 && Math.round(box.height) === 320) break;
        await page.waitForTimeout(200);
    }
    if (!box || Math.round(box.width) !== 240) throw new Error("no device screen: " + JSON.stringify(box));
    const [x, y] = ITEMS[item];
    // The desktop needs a moment after its first picture to fill its list.
    await page.waitForTimeout(3000);
    await page.mouse.move(box.x + x, box.y + y);
    await page.mouse.down();
    await page.mouse.up();
    await page.waitForTimeout(3000);
    await page.screenshot({ path: picture });
} catch (e) {
    console.error(e.message);
    failed = true;
}
await browser.close();
process.exit(failed ? 1 : 0);

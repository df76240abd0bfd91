// The size of the window once the phone emulation is gone. Chrome answers the command that ends the emulation
// before the page has been laid out again, so a busy renderer can still report the phone's width for a while:
// wait, within a bound, until it reports another.
async (phoneWidth) => {
  const started = performance.now();
  while (window.innerWidth === phoneWidth && performance.now() - started < 3000) {
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  return { w: window.innerWidth, h: window.innerHeight };
}

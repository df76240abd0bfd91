// Scrolls an element into view and answers its middle, or null when there is none to see.
(selector) => {
  const element = document.querySelector(selector);
  element?.scrollIntoView({ block: "center", inline: "center", behavior: "instant" });
  const box = element?.getBoundingClientRect();
  return box?.width && box.height ? { x: box.x + box.width / 2, y: box.y + box.height / 2 } : null;
};

// Scrolls the list to its bottom, and waits until it changes, but no longer than `patience` milliseconds.
(patience) =>
  new Promise((resolve) => {
    const feed = document.querySelector('div[role="feed"]');
    const observer = new MutationObserver(finish);
    const timer = setTimeout(finish, patience);
    function finish() {
      observer.disconnect();
      clearTimeout(timer);
      resolve(true);
    }
    if (!feed) return;
    observer.observe(feed, { childList: true });
    feed.scrollTop = feed.scrollHeight;
  });

// Damaged save documents, kept in IndexedDB: it has far more room than localStorage, where a
// large damaged copy would leave no room to save. The game hands one over when it cannot read
// a save (window.whiskerRunDamagedSaves.keep, called from js_host.cpp); it is stored in the
// background and the game's localStorage is freed at once. When the store fails, the text goes
// back to the game, which keeps what fits of it in localStorage.
//
// Copies an older game left in localStorage (whisker-run.save.corrupt-..., and the settings'
// alike) are moved here as well when the page opens, each removed from localStorage only
// once IndexedDB holds it.
//
// Database "whisker-run", object store "damaged-saves": the key is the copy's name, the value
// its text as it was.

export const DATABASE = 'whisker-run';
export const STORE = 'damaged-saves';
export const OLD_COPY = /^whisker-run\.(save|settings)\.corrupt-/;
const MAX_SUFFIX = 99;

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

export function openStore(indexedDB = globalThis.indexedDB) {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open(DATABASE, 1);
    open.onupgradeneeded = () => open.result.createObjectStore(STORE);
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error);
    open.onblocked = () => reject(new Error('the database is held by an older page'));
  });
}

// Stores `text` under `name` (or name-1, name-2... when taken); resolves to the name used.
export async function store(name, text, indexedDB = globalThis.indexedDB) {
  const db = await openStore(indexedDB);
  try {
    for (let n = 0; n <= MAX_SUFFIX; n += 1) {
      const key = n === 0 ? name : `${name}-${n}`;
      const tx = db.transaction(STORE, 'readwrite');
      // A name already taken fails the add and aborts the transaction with a ConstraintError.
      const done = new Promise((resolve, reject) => {
        tx.oncomplete = resolve;
        tx.onabort = () => reject(tx.error || new Error('the write was aborted'));
      });
      tx.objectStore(STORE).add(text, key);
      try {
        await done;
        return key;
      } catch (e) {
        if (!e || e.name !== 'ConstraintError') throw e;
      }
    }
    throw new Error(`every name for ${name} is taken`);
  } finally {
    db.close();
  }
}

function reasonOf(e) {
  return (e && (e.message || e.name)) || String(e);
}

// Takes a damaged document; false when this browser has no IndexedDB (the game then keeps it
// in localStorage). `giveBack(name, text, reason)` is called if the background store fails.
export function keep(name, text, giveBack, indexedDB = globalThis.indexedDB) {
  if (!indexedDB) return false;
  store(name, text, indexedDB).catch((e) => giveBack(name, text, reasonOf(e)));
  return true;
}

// Moves the old copies out of localStorage; resolves to the names moved.
export async function moveOldCopies(storage = globalThis.localStorage, indexedDB = globalThis.indexedDB) {
  const moved = [];
  if (!storage || !indexedDB) return moved;
  const names = [];
  for (let i = 0; i < storage.length; i += 1) {
    const name = storage.key(i);
    if (OLD_COPY.test(name)) names.push(name);
  }
  for (const name of names) {
    const text = storage.getItem(name);
    if (text === null) continue;
    try {
      await store(name, text, indexedDB);
    } catch (e) {
      console.warn(`Could not move the damaged ${name} to IndexedDB (${reasonOf(e)}); left it in localStorage`);
      return moved;
    }
    if (storage.getItem(name) === text) storage.removeItem(name);
    moved.push(name);
  }
  return moved;
}

// What the game's module calls, and the move of old copies, on a real page.
if (typeof window !== 'undefined') {
  window.whiskerRunDamagedSaves = { keep: (name, text, giveBack) => keep(name, text, giveBack) };
  window.whiskerRunDamagedSaves.oldCopiesMoved = moveOldCopies().catch(() => []);
}

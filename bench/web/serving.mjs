// Starts scripts/serve-web.sh on a free port for a site folder; resolves to { url, close }.

import { spawn } from 'node:child_process';
import path from 'node:path';
import { repo } from '../../tests/web/support.mjs';

export function serveWeb(site) {
  const server = spawn(path.join(repo, 'scripts', 'serve-web.sh'), ['0', site], {
    env: { ...process.env, WR_SERVE_QUIET: '1' },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  return new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /serving (http:\/\/\S+)/.exec(text);
      if (m) resolve({ url: m[1], close: async () => server.kill() });
    });
    server.on('exit', (code) => reject(new Error(`serve-web.sh ended (${code}) before serving`)));
  });
}

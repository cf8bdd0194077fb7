#!/usr/bin/env python3
"""Serves the browser version's site folder over HTTP, as a real host should (docs/web.md):

  - the packed copy the build wrote beside a file (NAME.br, NAME.gz) when the browser accepts
    that encoding, with Content-Encoding and the file's own Content-Type;
  - Vary: Accept-Encoding on every file that has packed copies, so that caches keep them apart;
  - application/wasm for the module (the browser then compiles it while it downloads);
  - Cache-Control: the page, its scripts and the service worker are checked again on every
    visit (no-cache: a 304 when unchanged, by ETag); nothing is kept for long under a name
    whose content may change.

    serve.py SITE_DIR [PORT] [--host ADDRESS]

Standard library only. PORT 0 takes a free port; the address it listens on is printed as
"serving http://HOST:PORT/".
"""

import argparse
import email.utils
import http.server
import os
import posixpath
import sys
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.woff2': 'font/woff2',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
}
# In the order the server prefers them.
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


def accepted(header):
    """The encodings an Accept-Encoding header allows (q=0 refuses one)."""
    names = set()
    for part in (header or '').split(','):
        fields = part.strip().split(';')
        name = fields[0].strip().lower()
        q = 1.0
        for f in fields[1:]:
            key, _, value = f.strip().partition('=')
            if key == 'q':
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            names.add(name)
    return names


class SiteHandler(http.server.BaseHTTPRequestHandler):
    server_version = 'WhiskerRun'
    protocol_version = 'HTTP/1.1'
    root = '.'

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def local_path(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        parts = [p for p in posixpath.normpath(path).split('/') if p and p not in ('.', '..')]
        full = os.path.join(self.root, *parts)
        if os.path.isdir(full):
            full = os.path.join(full, 'index.html')
        return full

    def answer(self, body):
        path = self.local_path()
        ext = os.path.splitext(path)[1]
        if ext in ('.gz', '.br') or not os.path.isfile(path):
            self.send_error(404)
            return
        allowed = accepted(self.headers.get('Accept-Encoding'))
        sent, encoding, varies = path, None, False
        for name, suffix in ENCODINGS:
            if os.path.isfile(path + suffix):
                varies = True
                if encoding is None and name in allowed:
                    sent, encoding = path + suffix, name
        stat = os.stat(sent)
        etag = '"%x-%x%s"' % (int(stat.st_mtime_ns), stat.st_size, '-' + encoding if encoding else '')
        headers = {
            'Content-Type': TYPES.get(ext, 'application/octet-stream'),
            'Cache-Control': 'no-cache',
            'ETag': etag,
            'Last-Modified': email.utils.formatdate(stat.st_mtime, usegmt=True),
        }
        if varies:
            headers['Vary'] = 'Accept-Encoding'
        if encoding:
            headers['Content-Encoding'] = encoding
        if etag in [t.strip() for t in (self.headers.get('If-None-Match') or '').split(',')]:
            self.send_response(304)
            for key, value in headers.items():
                self.send_header(key, value)
            self.end_headers()
            return
        self.send_response(200)
        for key, value in headers.items():
            self.send_header(key, value)
        self.send_header('Content-Length', str(stat.st_size))
        self.end_headers()
        if body:
            with open(sent, 'rb') as f:
                while True:
                    chunk = f.read(64 * 1024)
                    if not chunk:
                        break
                    self.wfile.write(chunk)

    def log_message(self, format, *args):
        if os.environ.get('WR_SERVE_QUIET') != '1':
            super().log_message(format, *args)


class SiteServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that leaves (a closed tab, a download it no longer wants) resets its
        # connection: nothing went wrong here.
        if isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description='Serves the browser version of Whisker Run.')
    parser.add_argument('site')
    parser.add_argument('port', nargs='?', type=int, default=8080)
    parser.add_argument('--host', default='')
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, 'index.html')):
        sys.exit(f'{args.site} holds no page: build it with scripts/build-web.sh')
    SiteHandler.root = os.path.abspath(args.site)
    server = SiteServer((args.host, args.port), SiteHandler)
    host = args.host or 'localhost'
    print(f'serving http://{host}:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()

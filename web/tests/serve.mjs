// A static server for the built page on 127.0.0.1, for the tests: the page's files and nothing else.
import { createServer } from 'node:http';
import { readFile, realpath } from 'node:fs/promises';
import path from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
};

// Serves `folder`; resolves to {url, close(), transferred()} where transferred() counts the bytes sent.
export async function servePage(folder) {
  const root = await realpath(folder);
  let transferred = 0;
  const server = createServer(async (request, response) => {
    try {
      const wanted = decodeURIComponent(new URL(request.url, 'http://x').pathname);
      const file = path.join(root, wanted.endsWith('/') ? `${wanted}index.html` : wanted);
      const real = await realpath(file);
      if (real !== root && !real.startsWith(root + path.sep)) throw new Error('outside the page');
      const body = await readFile(real);
      transferred += body.length;
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(real)] ?? 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    transferred: () => transferred,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

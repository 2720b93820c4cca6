// The page's test tools install on the oldest Node the project supports (Debian 12's own).
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { oldestSupportedNode, packagesRefusing } from './lock_engines.mjs';

const web = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const readJson = (name) => JSON.parse(readFileSync(path.join(web, name), 'utf8'));

describe('the npm lock and the Node range', () => {
  it('admits Debian 12 Node 18.20 and every locked package accepts the oldest Node admitted', () => {
    const manifest = readJson('package.json');
    const oldest = oldestSupportedNode(manifest);
    assert.equal(oldest, '18.20.0');
    assert.deepEqual(packagesRefusing(readJson('package-lock.json'), oldest), []);
  });

  it('names a locked package whose engines exclude that Node', () => {
    const lock = {
      packages: {
        '': { engines: { node: '>=18.20' } },
        'node_modules/old-enough': { version: '1.0.0', engines: { node: '>=10' } },
        'node_modules/no-engines': { version: '2.0.0' },
        'node_modules/a/node_modules/too-new': { version: '1.66.0', engines: { node: '>=20' } },
        'node_modules/only-22': { version: '13.0.0', engines: { node: '^22.13 || >=24' } },
      },
    };
    assert.deepEqual(packagesRefusing(lock, '18.20.0'), [
      { name: 'too-new', version: '1.66.0', range: '>=20' },
      { name: 'only-22', version: '13.0.0', range: '^22.13 || >=24' },
    ]);
  });

  it('refuses a package.json without a Node range or with one that admits nothing', () => {
    assert.throws(() => oldestSupportedNode({}), /engines\.node/);
    assert.throws(() => oldestSupportedNode({ engines: { node: '>=20 <18' } }), /admits no version/);
  });
});

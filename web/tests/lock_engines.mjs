// Which packages of an npm lock would refuse the oldest Node the project supports. A newer Node on a
// developer's machine installs them without a word, and a fresh Debian 12, whose Node is older, then
// fails in the middle of the tests.
import semver from 'semver';

// The oldest Node that `manifest` (package.json) admits, as a version string.
export function oldestSupportedNode(manifest) {
  const range = manifest.engines?.node;
  if (!range) throw new Error('package.json names no Node range (engines.node)');
  const oldest = semver.minVersion(range);
  if (!oldest) throw new Error(`package.json's Node range "${range}" admits no version`);
  return oldest.version;
}

// The locked packages whose own engines.node excludes `node`: [{name, version, range}], in the lock's
// order; empty when every one accepts it.
export function packagesRefusing(lock, node) {
  const refusing = [];
  for (const [where, entry] of Object.entries(lock.packages ?? {})) {
    const range = entry.engines?.node;
    if (where === '' || !range) continue;
    if (!semver.satisfies(node, range, { includePrerelease: true })) {
      refusing.push({ name: where.replace(/^.*node_modules\//, ''), version: entry.version, range });
    }
  }
  return refusing;
}

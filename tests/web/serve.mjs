// scripts/run --web: serves the web build until stopped and prints where to open it.
//   node serve.mjs SITE_FOLDER PORT [--lan]
import os from 'node:os';

import {startServer} from './server.mjs';

const [site, port, lan] = process.argv.slice(2);
const everywhere = lan === '--lan';
const server = await startServer(
    site, Number(port), everywhere ? '0.0.0.0' : '127.0.0.1',
    {log: (line) => console.log(`${new Date().toISOString()} ${line}`)});
console.log(`Velmora is served at ${server.url}`);
if (everywhere) {
  for (const addresses of Object.values(os.networkInterfaces())) {
    for (const address of addresses || []) {
      if (address.family === 'IPv4' && !address.internal) {
        console.log(`  on a phone in the same network: http://${address.address}:${server.port}/`);
      }
    }
  }
}
console.log('Press Ctrl-C to stop.');

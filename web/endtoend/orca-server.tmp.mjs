import { writeFileSync } from 'node:fs';
import { register, startServer } from './support.mjs';
const server = await startServer('/work/wt/page/build-asan/server/xadrez-server', '/work/wt/page/build-asan/server/jogar');
await register(server.base, 'ana', 'Ana', 'segredo1');
writeFileSync('/tmp/page-orca/base', server.base);
process.on('SIGTERM', () => { server.stop(); process.exit(0); });
setInterval(() => {}, 1000);

// The database anchor of the report benchmark: DuckDB (npm package @duckdb/node-api, installed
// by run_reports_bench.sh into bench/.cache) loads the records that bench_reports wrote as CSV
// into an in-memory table (not timed), then runs the license summary and the grouping per
// license and user REPEAT times on THREADS threads and prints the median seconds of each.
//
//   node duckdb_anchor.js MODULES_DIR CSV THREADS REPEAT
'use strict';
const path = require('path');
const [modules, csv, threads, repeat] = process.argv.slice(2);
const { DuckDBInstance } = require(path.join(path.resolve(modules), 'node_modules', '@duckdb', 'node-api'));

const summary = `SELECT license, sum(elapsed), sum(code IN (1, 201, 4, 5)), sum(code = 3),
  sum(code IN (4, 5)), sum(code = 2), max(CASE WHEN code IN (1, 2, 3, 5, 201) THEN inuse END)
  FROM usage GROUP BY license ORDER BY license`;
// 800,000 groups: materialised in a table of DuckDB's (reading them into JavaScript would
// time the conversion, not the query).
const byUser = `CREATE OR REPLACE TEMP TABLE grouped AS SELECT license, "user", sum(elapsed), sum(code IN (1, 201, 4, 5)), sum(code = 3),
  sum(code IN (4, 5)), sum(code = 2) FROM usage GROUP BY license, "user"`;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

(async () => {
  const instance = await DuckDBInstance.create(':memory:', { threads: String(threads) });
  const connection = await instance.connect();
  await connection.run(`CREATE TABLE usage AS SELECT * FROM read_csv('${csv.replace(/'/g, "''")}',
    header = true, columns = {'license': 'UINTEGER', 'user': 'UINTEGER', 'code': 'USMALLINT',
    'elapsed': 'INTEGER', 'inuse': 'SMALLINT'})`);
  const out = {};
  for (const [name, sql] of [['summary', summary], ['by_license_and_user', byUser]]) {
    const times = [];
    for (let i = 0; i < Number(repeat); ++i) {
      const t0 = process.hrtime.bigint();
      const reader = await connection.runAndReadAll(sql);
      reader.getRows();
      times.push(Number(process.hrtime.bigint() - t0) / 1e9);
    }
    out[name] = median(times);
  }
  console.log(JSON.stringify(out));
})().catch((e) => {
  console.error(e.message);
  process.exit(1);
});

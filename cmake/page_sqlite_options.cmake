# The options of the page's SQLite (the database engine's module), read by
# both places that need them: the generation of its amalgamation from
# SQLite's full source (cmake/page.cmake; the options that take statements
# out of SQL's grammar act there, on the parser and the keyword table) and
# its compilation (page/bindings/CMakeLists.txt).
#
# In-memory database images only (no file, no thread, no extension), the
# rest of SQLite's defaults kept.
set(PAGE_SQLITE_DEFINITIONS SQLITE_OS_OTHER=1 SQLITE_THREADSAFE=0 SQLITE_DQS=0
  SQLITE_OMIT_LOAD_EXTENSION SQLITE_TEMP_STORE=3 SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_OMIT_DEPRECATED
  SQLITE_OMIT_SHARED_CACHE SQLITE_OMIT_JSON SQLITE_OMIT_DECLTYPE
  SQLITE_LIKE_DOESNT_MATCH_BLOBS SQLITE_USE_ALLOCA)
# Left out as well: only what neither the engine's own statements nor a
# schema ControlConfig's database may carry reaches. The schema's SQL
# (triggers, checks, defaults, collations, foreign keys, indexes, generated
# columns, date and time functions, both UTF-16 encodings, auto-vacuum files)
# all stays. tests/page/db_engine_sqlite.test.mjs holds the line.
list(APPEND PAGE_SQLITE_DEFINITIONS
  # APIs the engine never calls: authorizer, sqlite3_complete,
  # sqlite3_get_table, trace and profile hooks, incremental blob I/O, the
  # compile-option queries, the test-control hooks.
  SQLITE_OMIT_AUTHORIZATION SQLITE_OMIT_COMPLETE SQLITE_OMIT_GET_TABLE SQLITE_OMIT_TRACE
  SQLITE_OMIT_INCRBLOB SQLITE_OMIT_COMPILEOPTION_DIAGS SQLITE_UNTESTABLE
  # Statements only a caller could send, and the engine sends none: EXPLAIN,
  # the pragmas that list functions, modules and pragmas. $name parameters:
  # the engine binds by position, and a schema holds no parameters.
  SQLITE_OMIT_EXPLAIN SQLITE_OMIT_INTROSPECTION_PRAGMAS SQLITE_OMIT_TCL_VARIABLE
  # Statements that change or inspect a database as a whole, sent only by a
  # caller, and a schema can hold none of them: ALTER TABLE, VACUUM,
  # ANALYZE, REINDEX. Virtual tables: a table of a module needs the module,
  # and the engine registers none. WITH: a trigger may not hold one, and
  # views are switched off on the engine's connection.
  SQLITE_OMIT_ALTERTABLE SQLITE_OMIT_VACUUM SQLITE_OMIT_ANALYZE SQLITE_OMIT_REINDEX
  SQLITE_OMIT_VIRTUALTABLE SQLITE_OMIT_CTE
  # Window functions and INSERT … ON CONFLICT DO (upsert): reachable from a
  # trigger's body alone, which ControlConfig's tables do not have. A schema
  # that uses them is refused as unreadable before anything is written.
  SQLITE_OMIT_WINDOWFUNC SQLITE_OMIT_UPSERT
  # The write-ahead log: an image in memory has none, and a file marked for
  # one is opened with the rollback journal's marks (core/exchange/db/image.cpp).
  SQLITE_OMIT_WAL
  # Query-planner shortcuts (and the b-tree's quick split of a page filled
  # at its end) that change how fast, never what: the engine's
  # own statements (lookups by a control's key, one join on a key, inserts)
  # use none of them, and a schema's triggers act on a row at a time.
  SQLITE_OMIT_XFER_OPT SQLITE_OMIT_BETWEEN_OPTIMIZATION SQLITE_OMIT_LIKE_OPTIMIZATION
  SQLITE_OMIT_OR_OPTIMIZATION SQLITE_OMIT_TRUNCATE_OPTIMIZATION SQLITE_OMIT_AUTOMATIC_INDEX
  SQLITE_OMIT_QUICKBALANCE
  # Pragmas that read or set a schema's facts (table_info, user_version and
  # the like): only a caller sends them, and the engine sends none. Memory
  # mapping: an image in memory is never mapped.
  SQLITE_OMIT_SCHEMA_PRAGMAS SQLITE_OMIT_SCHEMA_VERSION_PRAGMAS SQLITE_MAX_MMAP_SIZE=0
  # Text-to-number conversions in double precision with SQLite's own
  # correction (as on any machine without a wider long double): WebAssembly
  # has no hardware long double, and its software one is only bulk here.
  LONGDOUBLE_TYPE=double)

# The options of the page's SQLite (the database engine's module), compiled
# from the same amalgamation as the native build's (page/bindings/CMakeLists.txt).
# Only options that hold for a ready amalgamation: nothing that takes
# statements out of SQL's grammar, so the engine parses every schema the
# native tests and the fuzzers parse.
#
# In-memory database images only (no file, no thread, no extension, no
# write-ahead log, which an image in memory never has: a file marked for one
# is opened with the rollback journal's marks, core/exchange/db/image.cpp),
# the rest of SQLite's defaults kept. Left out as well: C APIs the engine
# never calls (the deprecated calls, shared cache, the JSON functions,
# column declared types, the authorizer, trace hooks, sqlite3_complete and
# sqlite3_get_table, incremental blob I/O, the compile-option queries and
# the test hooks, the pragmas that list functions, modules and pragmas or
# read and set a schema's facts), and the query planner's shortcuts
# (automatic indexes, the b-tree's quick split of a page filled at its end,
# count(*) read from the b-tree's own count, memory mapping) and the
# per-connection pool of small allocations (lookaside), which change how
# fast and never what: the engine's own statements are lookups by a key, one
# join on a key and inserts, on one image at a time.
set(PAGE_SQLITE_DEFINITIONS SQLITE_OS_OTHER=1 SQLITE_THREADSAFE=0 SQLITE_DQS=0
  SQLITE_OMIT_LOAD_EXTENSION SQLITE_TEMP_STORE=3 SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_OMIT_DEPRECATED
  SQLITE_OMIT_SHARED_CACHE SQLITE_OMIT_JSON SQLITE_OMIT_DECLTYPE
  SQLITE_LIKE_DOESNT_MATCH_BLOBS SQLITE_USE_ALLOCA SQLITE_MAX_EXPR_DEPTH=0 SQLITE_OMIT_WAL
  SQLITE_OMIT_AUTHORIZATION SQLITE_OMIT_TRACE SQLITE_OMIT_COMPLETE SQLITE_OMIT_GET_TABLE
  SQLITE_OMIT_INCRBLOB SQLITE_OMIT_COMPILEOPTION_DIAGS SQLITE_UNTESTABLE
  SQLITE_OMIT_INTROSPECTION_PRAGMAS SQLITE_OMIT_SCHEMA_PRAGMAS SQLITE_OMIT_SCHEMA_VERSION_PRAGMAS
  SQLITE_OMIT_AUTOMATIC_INDEX SQLITE_OMIT_QUICKBALANCE SQLITE_OMIT_XFER_OPT SQLITE_OMIT_OR_OPTIMIZATION
  SQLITE_OMIT_LIKE_OPTIMIZATION SQLITE_OMIT_BETWEEN_OPTIMIZATION SQLITE_OMIT_TRUNCATE_OPTIMIZATION
  SQLITE_OMIT_BTREECOUNT SQLITE_OMIT_LOOKASIDE SQLITE_MAX_MMAP_SIZE=0
  # Text-to-number conversions in double precision with SQLite's own
  # correction (as on any machine without a wider long double): WebAssembly
  # has no hardware long double, and its software one is only bulk here.
  LONGDOUBLE_TYPE=double)

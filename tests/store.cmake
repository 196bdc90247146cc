# SPDX-License-Identifier: MIT
# Data store: schema, database access object, utilities.
quorvel_test(tst_schema SOURCES tst_schema.cpp)
quorvel_test(tst_dbmaint SOURCES tst_dbmaint.cpp)
quorvel_test(tst_utils SOURCES tst_utils.cpp)
quorvel_test(tst_sortorder SOURCES tst_sortorder.cpp)
# The unreadable database file and folder: root reads them anyway, so these run as another user too.
quorvel_unprivileged_test(tst_schema_unprivileged tst_schema unusableFile_isRefusedAndLeftByteForByte:unreadable)
quorvel_unprivileged_test(tst_utils_unprivileged tst_utils listFolder_unreadableFolder_isEmpty)

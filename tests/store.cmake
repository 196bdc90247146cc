# SPDX-License-Identifier: MIT
# Data store: schema, database access object, utilities.
quorvel_test(tst_schema SOURCES tst_schema.cpp)
quorvel_test(tst_dbmaint SOURCES tst_dbmaint.cpp)
quorvel_test(tst_utils SOURCES tst_utils.cpp)
quorvel_test(tst_sortorder SOURCES tst_sortorder.cpp)

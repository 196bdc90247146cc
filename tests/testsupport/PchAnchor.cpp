// SPDX-License-Identifier: MIT
// The GUI tests' precompiled header is made with this file; it holds nothing else.

hello
Prints Hello World with its comma and exclamation mark and a newline

A loop of eight rounds fills cell one with 72 (H) and cell two with 96
and cell three with 48 and cell four with 8; short runs then adjust them

++++++++[>+++++++++>++++++++++++>++++++>+<<<<-]
>.                      H
>+++++.                 e
+++++++..               l l
+++.                    o
>----.                  comma
------------.           space
<<+++++++++++++++.      W
>.                      o
+++.                    r
------.                 l
--------.               d
>+.                     exclamation mark
>++.                    newline

numbers
Prints the numbers 00 to 99 one per line
Cell zero counts the tens down from ten; cells one and two hold the tens
and ones digits as characters; cell three holds the newline; cell four
counts the ones down from ten

++++++++[>++++++>++++++<<-]     digits start at 48 which is 0
>>>++++++++++                    newline
<<<++++++++++                    ten rounds of tens
[
  >>>>++++++++++                 ten rounds of ones
  [<<<.>.>.<+>>-]                print tens digit then ones digit then newline; next one
  <<----------                   ones digit back to 0
  <+                             next tens digit
  <-
]

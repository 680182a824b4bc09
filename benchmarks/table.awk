# Turns the "name value" lines of the two benchmark programs into a Markdown table.

function need(name) {
    if (!(name in figure)) {
        print "bench: no figure for " name >"/dev/stderr"
        exit 1
    }
    return figure[name]
}

function row(label, cost, value, unit, reach) {
    printf "| %-38s | %8s | %6.2f %-2s | %-15s |\n", label, cost, value, unit,
        reach ? reach " " unit (value > reach ? ", missed" : "") : ""
}

function ratio(label, name, base, reach) {
    row(label, sprintf("%.1f", need(name)), need(name) / need(base), "x", reach)
}

{ figure[$1] = $2 + 0 }

END {
    count = split("Classic Clean Vocal Guitar Upward Ducking", style)
    printf "| %-38s | %8s | %9s | %-15s |\n", "Case", "ns/frame", "Result", "Reach"
    print "|----------------------------------------|---------:|----------:|-----------------|"
    ratio("Yardstick", "yardstick", "yardstick")
    for (i = 1; i <= count; ++i) ratio(style[i] " / yardstick", style[i], "yardstick", i == 1 ? 2.5 : 5)
    for (i = 1; i <= count; ++i) ratio(style[i] ", 4x oversampling / none", style[i] "/4x", style[i], 6)
    for (i = 1; i <= count; ++i) ratio(style[i] ", blocks of 32 / of 256", style[i] "/32", style[i], 1.6)
    if (nativeOnly)
        exit

    for (i = 1; i <= count; ++i) ratio(style[i] ", Windows / native", "windows/" style[i], style[i], 1.25)
    ratio("The module / its processor alone", "module/one", "windows/Classic")
    ratio("Each of 100 instances / a single one", "module/many", "module/one", 1.5)
    row("Memory for each further instance", "", need("module/furtherMb"), "MB", 8)
    row("Creating an instance, warm", "", need("module/createMs"), "ms", 20)
    row("Opening the editor, warm", "", need("module/openMs"), "ms", 250)
    row("Playing with a GDI editor, of one core", "", need("module/editorPercent"), "%", 10)
}

<?xml version="1.0" encoding="UTF-8"?>
<!-- Turns brewing.xml into an ESI template, which the next processor of the chain assembles (see origin.conf). -->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:request="http://ombrix.example/xslt/1.0"
    exclude-result-prefixes="request">

  <xsl:output method="html" media-type="text/html; charset=utf-8"/>

  <!-- Extension functions read the request. -->
  <xsl:variable name="asked" select="number(request:query-string('cups'))"/>
  <xsl:variable name="cups">
    <xsl:choose>
      <xsl:when test="$asked >= 1 and 12 >= $asked"><xsl:value-of select="floor($asked)"/></xsl:when>
      <xsl:otherwise>1</xsl:otherwise>
    </xsl:choose>
  </xsl:variable>

  <xsl:template match="/methods">
    <xsl:text disable-output-escaping="yes"><![CDATA[<esi:assign name="title" value="'How we brew'"/>
<esi:include src="/fragments/header.html"/>]]></xsl:text>

    <p class="filter">Cups: <a href="?cups=1">1</a> · <a href="?cups=2">2</a> · <a href="?cups=4">4</a></p>
    <table>
      <tr><th>Method</th><th>Coffee for <xsl:value-of select="$cups"/></th><th>Water</th><th>Grind</th><th>Minutes</th></tr>
      <xsl:apply-templates select="method">
        <xsl:sort select="@seconds" data-type="number"/>
      </xsl:apply-templates>
    </table>

    <xsl:text disable-output-escaping="yes"><![CDATA[<esi:include src="/fragments/footer.html"/>]]></xsl:text>
  </xsl:template>

  <xsl:template match="method">
    <tr>
      <td><xsl:value-of select="@name"/></td>
      <td><xsl:value-of select="format-number(@coffee * $cups, '0.0')"/> g</td>
      <td><xsl:value-of select="format-number(@water * $cups, '#,##0')"/> g</td>
      <td><xsl:value-of select="@grind"/></td>
      <td><xsl:value-of select="format-number(@seconds div 60, '0.#')"/></td>
    </tr>
  </xsl:template>
</xsl:stylesheet>
